/*
 * Copies a renderer's output into memory and encodes such a block as a PNG. The two functions
 * share no state, and a failure shows in the result: no bytes and a size of 0 by 0, or false.
 */
#include "engine/render/ReadBack.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"

namespace rv::ReadBack {

std::vector<uint8_t> pixels(SDL_Renderer* renderer, int* width, int* height) {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    // A null renderer leaves both sizes at 0 and ends here, before SDL is asked for pixels.
    if (w <= 0 || h <= 0 || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
        logE("render", std::string("cannot read the frame back: ") + SDL_GetError());
        px.clear();
        w = h = 0;
    }
    if (width) *width = w;
    if (height) *height = h;
    return px;
}

bool writePng(std::vector<uint8_t> px, int w, int h, const std::string& path) {
    if (px.size() != size_t(w) * size_t(h) * 4 || px.empty()) {
        logE("render", "cannot write screenshot " + path + ": no pixels");
        return false;
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    // The surface borrows px's memory, so px has to outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) logE("render", "cannot write screenshot " + path + ": " + IMG_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace rv::ReadBack
