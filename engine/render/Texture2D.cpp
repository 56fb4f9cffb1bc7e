#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace rv {

void Texture2D::prepareDecoders() {
    // The image library loads its format back ends on first use; that must not race.
    static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)ready;
}

Texture2D::Decoded Texture2D::decode(const std::vector<uint8_t>& bytes) {
    Decoded out;
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
        out.error = "empty or oversized image data";
        return out;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        out.error = std::string("cannot decode image: ") + IMG_GetError();
        return out;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        out.error = std::string("cannot convert image: ") + SDL_GetError();
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

Texture2D* Texture2D::createWithImageData(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
    prepareDecoders();
    Decoded d = decode(bytes);
    if (!d.error.empty()) {
        logE("texture", d.error + ": " + nameForLog);
        return nullptr;
    }
    Texture2D* t = createWithPixels(d.width, d.height, std::move(d.rgba));
    t->_path = nameForLog;
    return t;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto* t = new Texture2D();
    t->setPixels(width, height, std::move(rgba));
    t->autorelease();
    return t;
}

Texture2D* Texture2D::getPlaceholder() {
    static Texture2D* placeholder = [] {
        constexpr int N = 32;
        std::vector<uint8_t> px(N * N * 4);
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
                uint8_t* p = &px[size_t(y * N + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        auto* t = new Texture2D();
        t->setPixels(N, N, std::move(px));
        t->_placeholder = true;
        t->_path = "<placeholder>";
        return t;  // one reference kept for the life of the process
    }();
    return placeholder;
}

Texture2D::~Texture2D() {
    if (_device) _device->releaseDeviceTexture(this);
}

void Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        logE("texture", "pixel buffer does not match its size; texture left empty");
        width = height = 0;
        rgba.clear();
    }
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    _dirty = true;
}

}  // namespace rv
