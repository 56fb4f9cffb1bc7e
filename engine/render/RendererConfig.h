#pragma once
#include <string>

namespace rv {

// How the Renderer opens its output. Sizes are window points; HiDPI displays may give more pixels.
struct RendererConfig {
    bool headless = false;     // offscreen video driver: no display needed, screenshots still work
    int width = 768;
    int height = 1024;
    std::string title = "App";
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool forceSoftware = false;  // SDL's software renderer (about 20 times slower on llvmpipe)
};

}  // namespace rv
