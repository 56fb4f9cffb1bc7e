/*
 * Opens fonts through SDL_ttf and turns UTF-8 text into tightly packed RGBA rows. get() finds or
 * opens a font by path and size and remembers successes and failures for the whole process, so the
 * pointer it returns is borrowed and must not be deleted. render() draws with that shared font and
 * sets the alignment on each call, because another user of the same font may have changed it.
 */
#include "engine/render/TrueTypeFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <map>
#include <set>

#include "engine/base/Log.h"

namespace rv {

struct TrueTypeFont::Impl {
    TTF_Font* font = nullptr;
    ~Impl() {
        if (font) TTF_CloseFont(font);
    }
};

TrueTypeFont::TrueTypeFont(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
TrueTypeFont::~TrueTypeFont() = default;

TrueTypeFont* TrueTypeFont::get(const std::string& fullPath, int pointSize) {
    // Leaked on purpose: TTF must outlive every static that might still render at exit.
    static auto* fonts = new std::map<std::pair<std::string, int>, std::unique_ptr<TrueTypeFont>>();
    static auto* failed = new std::set<std::pair<std::string, int>>();
    auto key = std::make_pair(fullPath, pointSize);
    auto it = fonts->find(key);
    if (it != fonts->end()) return it->second.get();
    // A failed key is not tried again, so a file that appears later stays unavailable at that size
    // until restart.
    if (failed->count(key)) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logE("ttf", std::string("cannot start SDL_ttf: ") + TTF_GetError());
        failed->insert(key);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->font = TTF_OpenFont(fullPath.c_str(), pointSize > 0 ? pointSize : 1);
    if (!impl->font) {
        logE("ttf", "cannot open font " + fullPath + ": " + TTF_GetError());
        failed->insert(key);
        return nullptr;
    }
    auto* f = new TrueTypeFont(std::move(impl));
    (*fonts)[key].reset(f);
    return f;
}

int TrueTypeFont::getLineHeight() const { return TTF_FontLineSkip(_impl->font); }

std::vector<uint8_t> TrueTypeFont::render(const std::string& text, Align align, int wrapWidth, int* width,
                                          int* height) {
    *width = *height = 0;
    // The sizes are already zero here, so this return and the failure returns below report 0 x 0.
    if (text.empty()) return {};
    int a = align == Align::CENTER ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == Align::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT;
    TTF_SetFontWrappedAlign(_impl->font, a);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(_impl->font, text.c_str(), white,
                                                    uint32_t(wrapWidth > 0 ? wrapWidth : 0));
    if (!s) {
        logE("ttf", std::string("cannot render text: ") + TTF_GetError());
        return {};
    }
    // RGBA32 means the bytes R, G, B, A in memory order, whatever the machine's endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return {};
    std::vector<uint8_t> px(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because pitch may exceed w * 4: with w = 3 and pitch 16, row 2
    // is read at byte 32 and written at byte 24.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(px.data() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    *width = rgba->w;
    *height = rgba->h;
    SDL_FreeSurface(rgba);
    return px;
}

}  // namespace rv
