/*
 * Loads, saves, compares and composes RGBA8 images. SDL surfaces serve only as a passage to and
 * from files; the other functions work on the tightly packed vector, where pixel (x, y) starts at
 * (y * w + x) * 4. Results are returned as new images and the inputs stay unchanged.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace texbench {

Image loadImage(const std::string& path) {
    Image out;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        std::fprintf(stderr, "texture_study: cannot read %s: %s\n", path.c_str(), IMG_GetError());
        return out;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any host, which is what the rest of the
    // code indexes by.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        std::fprintf(stderr, "texture_study: cannot convert %s: %s\n", path.c_str(), SDL_GetError());
        return out;
    }
    out.w = rgba->w, out.h = rgba->h;
    out.rgba.resize(size_t(out.w) * out.h * 4);
    // Copied row by row because a surface's pitch may be larger than w * 4.
    for (int y = 0; y < out.h; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * out.w * 4, static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(out.w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

bool savePng(const Image& image, const std::string& path) {
    // The surface borrows the vector's memory without copying it, so the image must outlive it;
    // freeing the surface leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.w, image.h, 32,
                                                        image.w * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "texture_study: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

Psnr psnr(const Image& a, const Image& b) {
    double se = 0, sa = 0;
    const size_t n = size_t(a.w) * a.h;
    // Images of different size, or empty ones, score 0 dB instead of being compared.
    if (a.w != b.w || a.h != b.h || n == 0) return {0, 0};
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &a.rgba[i * 4];
        const uint8_t* q = &b.rgba[i * 4];
        for (int c = 0; c < 3; ++c) {
            // Scaling by alpha first makes a colour difference under a clear pixel count as
            // nothing.
            const double d = p[c] * p[3] / 255.0 - q[c] * q[3] / 255.0;
            se += d * d;
        }
        sa += double(p[3] - q[3]) * (p[3] - q[3]);
    }
    // A mean squared error of 1 gives 10 * log10(65025), about 48.1 dB. Zero error would divide by
    // zero, hence the fixed 99.
    auto db = [](double mse) { return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse); };
    return {db(se / (3.0 * n)), db(sa / n)};
}

Image cropOver(const Image& src, int x, int y, int w, int h, uint8_t grey) {
    x = std::clamp(x, 0, std::max(0, src.w - 1)), y = std::clamp(y, 0, std::max(0, src.h - 1));
    w = std::min(w, src.w - x), h = std::min(h, src.h - y);
    Image out;
    out.w = w, out.h = h;
    out.rgba.resize(size_t(w) * h * 4);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint8_t* p = &src.rgba[(size_t(y + j) * src.w + x + i) * 4];
            uint8_t* o = &out.rgba[(size_t(j) * w + i) * 4];
            // Adding 127 rounds the division: colour 200 at alpha 128 over grey 30 is (25600 +
            // 3810 + 127) / 255 = 115.
            for (int c = 0; c < 3; ++c) o[c] = uint8_t((p[c] * p[3] + grey * (255 - p[3]) + 127) / 255);
            o[3] = 255;
        }
    return out;
}

// b is indexed by a's offsets, so it must have the same size as a.
Image difference(const Image& a, const Image& b, int gain) {
    Image out = a;
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) out.rgba[i + c] = uint8_t(std::min(255, std::abs(a.rgba[i + c] - b.rgba[i + c]) * gain));
        out.rgba[i + 3] = 255;
    }
    return out;
}

Image sideBySide(const std::vector<Image>& parts, int zoom) {
    Image out;
    // The gap follows every part, the last included: two images 10 wide at zoom 2 make 2 * 24 = 48
    // pixels.
    for (const Image& p : parts) out.w += p.w * zoom + 4, out.h = std::max(out.h, p.h * zoom);
    // Filling with 255 gives opaque white, which remains in the gaps and below shorter parts.
    out.rgba.assign(size_t(out.w) * out.h * 4, 255);
    int left = 0;
    for (const Image& p : parts) {
        for (int y = 0; y < p.h * zoom; ++y)
            for (int x = 0; x < p.w * zoom; ++x)
                std::memcpy(&out.rgba[(size_t(y) * out.w + left + x) * 4], &p.rgba[(size_t(y / zoom) * p.w + x / zoom) * 4], 4);
        left += p.w * zoom + 4;
    }
    return out;
}

}  // namespace texbench
