#include "engine/platform/desktop/WindowFit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace rv {
namespace {
// Frames to wait for the window manager's frame before taking the window as unframed (no window
// manager at all, or one that draws none).
constexpr int kFramesToWaitForTheFrame = 30;
}  // namespace

void WindowFit::step() {
    if (_done) return;
    ++_frames;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const bool framed = top > 0 || left > 0 || bottom > 0 || right > 0;
    if (!framed && _frames < kFramesToWaitForTheFrame) return;
    _done = true;
    fit(top, left, bottom, right);
}

// Window managers read a position SDL asks for differently: some place the client area there,
// others the frame's corner (openbox does; SDL then reads the same numbers back, so the outcome
// cannot be checked). The window is made small enough, and placed, to lie inside the usable area
// either way: that costs one frame's width and height.
void WindowFit::fit(int top, int left, int bottom, int right) {
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    SDL_GetWindowSize(_window, &w, &h);
    if (w <= 0 || h <= 0) return;
    const int frameW = left + right, frameH = top + bottom;
    const int roomW = usable.w - frameW - left, roomH = usable.h - frameH - top;
    int fitW = w, fitH = h;
    if (w > roomW || h > roomH) {
        const double s = std::min(double(std::max(1, roomW)) / w, double(std::max(1, roomH)) / h);
        fitW = std::max(1, int(std::floor(w * s)));
        fitH = std::max(1, int(std::floor(h * s)));
    }
    const int lowX = usable.x + left, highX = usable.x + usable.w - frameW - fitW;
    const int lowY = usable.y + top, highY = usable.y + usable.h - frameH - fitH;
    const int fitX = std::clamp(x, lowX, std::max(lowX, highX));
    const int fitY = std::clamp(y, lowY, std::max(lowY, highY));
    if (fitW == w && fitH == h && fitX == x && fitY == y) return;
    if (fitW != w || fitH != h) SDL_SetWindowSize(_window, fitW, fitH);
    SDL_SetWindowPosition(_window, fitX, fitY);
    logI("window", "fitted into the usable area " + std::to_string(usable.w) + " x " + std::to_string(usable.h) +
                       " with its frame (" + std::to_string(top) + " above, " + std::to_string(bottom) +
                       " below): " + std::to_string(fitW) + " x " + std::to_string(fitH));
}

}  // namespace rv
