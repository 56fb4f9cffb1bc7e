#pragma once
// What differs between the desktop and the browser below the Application, one function each,
// defined in engine/platform/desktop or engine/platform/web (the build compiles one of them).

namespace rv::PlatformBackend {

// The window size in points for a run without --window. Called with the design size: the
// desktop shrinks it to fit a smaller display, keeping its shape; the page gives its viewport.
void defaultWindowSize(int& width, int& height);

// The window keeps its pixels from one frame to the next (RendererConfig::keepsPixels): the page's
// canvas does when it asked WebGL to preserve its drawing buffer; a desktop window does not.
bool windowKeepsPixels();

}  // namespace rv::PlatformBackend
