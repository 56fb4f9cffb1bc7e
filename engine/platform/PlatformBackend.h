#pragma once
// What a platform backend provides: everything that differs between the desktop and the browser
// below the Application. A backend is one folder of engine/platform/ (desktop/, web/) defining
//   - int Application::run(): calls launch(), then stepFrame() until it returns false (in a loop,
//     or once per frame from the platform's own loop), then finish(); see Application.h;
//   - the functions declared below.
// The build compiles the one backend the platform choice of the top CMakeLists.txt names.

namespace rv::PlatformBackend {

// The window size in points for a run without --window. Called with the design size: the
// desktop shrinks it to fit a smaller display, keeping its shape; the page gives its viewport.
void defaultWindowSize(int& width, int& height);

}  // namespace rv::PlatformBackend
