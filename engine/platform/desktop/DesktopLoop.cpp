// The desktop backend: a display check, then a loop over the frame step, paced to the animation
// interval where vsync does not pace it; a window the game sized itself is kept inside the
// display's usable area once its frame is known.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/desktop/WindowFit.h"
#include "engine/render/Renderer.h"

namespace rv {

void PlatformBackend::defaultWindowSize(int& w, int& h) {
    // Shrink the portrait window to fit a smaller display, keeping its shape.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h) {
        float s = float(usable.h) / float(h);
        w = std::max(1, int(std::floor(float(w) * s)));
        h = usable.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PlatformBackend::windowKeepsPixels() { return false; }

int Application::run() {
    const bool headless = getLaunchOptions().headless;
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        const char* name = CommandLine::programName().c_str();
        std::fprintf(stderr,
                     "%s: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); to run without one: "
                     "%s --headless --seconds 10 --script FILE\n",
                     name, name);
        return 1;
    }
    if (std::optional<int> failed = launch()) return *failed;
    Director* director = Director::getInstance();
    const LaunchOptions& options = getLaunchOptions();
    WindowFit fit(headless ? nullptr : getRenderer()->getWindow(), !options.windowWidth && !options.fullscreen);
    while (stepFrame()) {
        if (headless) continue;
        fit.step();
        // Without vsync (Xvfb, some drivers) the loop would spin: wait out the frame interval.
        double spent = secondsIntoFrame();
        double interval = director->getAnimationInterval() > 0 ? director->getAnimationInterval() : 1.0 / 60.0;
        if (spent < interval - 0.001) SDL_Delay(uint32_t((interval - spent) * 1000.0));
    }
    return finish();
}

}  // namespace rv
