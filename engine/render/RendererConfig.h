#pragma once
#include <string>

namespace rv {

// How the Renderer opens its output. Sizes are window points; HiDPI displays may give more pixels.
struct RendererConfig {
    bool headless = false;     // offscreen video driver: no display needed, screenshots still work
    int width = 768;
    int height = 1024;
    std::string title = "App";
    // The window's class (X11 WM_CLASS, Wayland app id): what desktops match to the application's
    // desktop entry. Empty: SDL's default, the executable's name. SDL_VIDEO_X11_WMCLASS and
    // SDL_VIDEO_WAYLAND_WMCLASS set by the user still win.
    std::string windowClass;
    // A PNG for the window's icon (ignored headless); empty: none.
    std::string iconPath;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool forceSoftware = false;  // SDL's software renderer (about 20 times slower on llvmpipe)
    // The platform keeps the window's pixels from one present to the next (a browser canvas whose
    // WebGL context preserves its drawing buffer): frames are drawn over the last one right there,
    // with no canvas texture to copy from.
    bool keepsPixels = false;
};

}  // namespace rv
