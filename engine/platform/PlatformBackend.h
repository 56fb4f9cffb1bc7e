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

// The window keeps its pixels from one frame to the next (RendererConfig::keepsPixels): the page's
// canvas does when it asked WebGL to preserve its drawing buffer; a desktop window does not.
bool windowKeepsPixels();
// The system asks for less motion: the browser's prefers-reduced-motion: reduce; never on the
// desktop, which has no such setting to read.
bool prefersReducedMotion();
// The device can buzz: the browser's navigator.vibrate exists; never on the desktop.
bool canVibrate();
// A buzz of `ms` milliseconds where the device can (nothing elsewhere).
void vibrate(int ms);

}  // namespace rv::PlatformBackend
