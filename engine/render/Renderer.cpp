/*
 * Opens a window with an SDL renderer on it, then passes drawing through a chain: quads go to the
 * batcher, its finished runs to the compositor, and from there to the output. The three helpers
 * exist once open() has succeeded, and create() hands out no Renderer without that, so the other
 * methods use them unchecked. Whatever changes how calls are drawn, or needs the whole frame,
 * flushes the batcher first, so that the open run reaches the compositor in its proper place.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/render/DeviceTextures.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/ReadBack.h"

namespace rv {
namespace {
constexpr const char* TAG = "render";
}  // namespace

std::unique_ptr<Renderer> Renderer::create(const RendererConfig& config) {
    std::unique_ptr<Renderer> r(new Renderer());
    // On failure the unique_ptr still runs the destructor, which frees whatever open() had made by
    // then.
    if (!r->open(config)) return nullptr;
    return r;
}

bool Renderer::open(const RendererConfig& config) {
    _config = config;
    if (config.headless) {
        // Named explicitly: with no display SDL would otherwise try Wayland first and complain.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Video and the GL library stay up for the rest of the process once started: unloading the
    // GL driver and loading it again for each renderer costs time, and the driver's own
    // allocations would show as leaks of an unloaded module under the sanitizers.
    static bool videoUp = false;
    // Later renderers skip this whole block, windowClass included. A failed start leaves the flag
    // false, so the next create() tries again.
    if (!videoUp) {
        // SDL reads the class once, when video starts.
        if (!config.windowClass.empty()) {
            // The final 0 keeps a value already in the environment.
            setenv("SDL_VIDEO_X11_WMCLASS", config.windowClass.c_str(), 0);
            setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.windowClass.c_str(), 0);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logE(TAG, std::string("cannot start SDL video: ") + SDL_GetError());
            return false;
        }
        videoUp = true;
        if (!config.headless) {
            // A display that cannot be reached makes SDL fall back to a driver without one: the game
            // would run in a window nobody can see.
            const char* driver = SDL_GetCurrentVideoDriver();
            if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
                logE(TAG, std::string("cannot open a window: no display could be reached (SDL fell back to its ") +
                              driver + " driver)");
                // Video is shut down and the flag cleared together, so a later create() starts it
                // afresh and repeats this check.
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                videoUp = false;
                return false;
            }
        }
        // Only a warning: the loop below can still end up with the software renderer.
        if (!config.forceSoftware && SDL_GL_LoadLibrary(nullptr) != 0) {
            logW(TAG, std::string("no OpenGL library: ") + SDL_GetError());
        }
    }
    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.headless) flags |= SDL_WINDOW_HIDDEN;
    if (config.resizable && !config.headless) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen && !config.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Tried in order, the first that yields a renderer wins; forceSoftware skips straight to the
    // second.
    const char* attempts[] = {"opengl", "software"};
    for (const char* driver : attempts) {
        if (config.forceSoftware && std::strcmp(driver, "software") != 0) continue;
        bool gl = std::strcmp(driver, "opengl") == 0;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.width, config.height, flags | (gl ? SDL_WINDOW_OPENGL : 0));
        if (!_window) {
            logW(TAG, std::string("cannot open a window with ") + driver + ": " + SDL_GetError());
            continue;
        }
        uint32_t rflags = gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
        if (config.vsync && !config.headless) rflags |= SDL_RENDERER_PRESENTVSYNC;
        // Index -1 lets SDL pick a driver that fits the flags, guided by the hint set above.
        _renderer = SDL_CreateRenderer(_window, -1, rflags);
        if (_renderer) {
            SDL_RendererInfo info;
            SDL_GetRendererInfo(_renderer, &info);
            _driverName = info.name;
            break;
        }
        logW(TAG, std::string("cannot create the ") + driver + " renderer: " + SDL_GetError());
        // The window goes too, since each attempt creates its own, with or without the OpenGL
        // flag.
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_renderer) {
        logE(TAG, "no renderer could be created");
        return false;
    }
    // SDL2 reads this hint when a texture is created, so it is set before the helpers can make
    // any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    _textures = std::make_unique<DeviceTextures>(_renderer);
    _frames = std::make_unique<FrameCompositor>(_renderer, *_textures, _config.keepsPixels);
    // Built in order of dependence: the compositor takes the textures, the batcher takes both.
    _batcher = std::make_unique<QuadBatcher>(*_textures, *_frames);
    // The batcher counts y down from the output height, which is 0 until this call.
    _batcher->setTransform(_origin, _scale, getOutputSize().height);
    if (!config.headless && !config.iconPath.empty()) setWindowIcon(config.iconPath);
    return true;
}

void Renderer::setWindowIcon(const std::string& path) {
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        logW(TAG, "no window icon: cannot read " + path + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

Renderer::~Renderer() {
    // The device copies and the canvas belong to the SDL renderer: they go first.
    _batcher.reset();
    _frames.reset();
    _textures.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
}

void Renderer::setViewport(const Vec2& visibleOrigin, float scale) {
    flush();
    _origin = visibleOrigin;
    // Zero, negative and NaN scales all fail the test and become 1.
    _scale = scale > 0.f ? scale : 1.f;
    // For example, with origin (10, 0), scale 2 and an output 1000 high, the point (30, 100) lands
    // at x = (30 - 10) * 2 = 40 and y = 1000 - 100 * 2 = 800.
    _batcher->setTransform(_origin, _scale, getOutputSize().height);
}

void Renderer::setClip(const Rect& pixels) {
    // Quads already batched belong to the old clip, so they are handed on before it changes.
    flush();
    PixelRect clip;
    if (pixels.size.width > 0.f && pixels.size.height > 0.f) {
        const int x = int(std::lround(pixels.origin.x)), y = int(std::lround(pixels.origin.y));
        // The last two values are the right and bottom edges, not a size. Position and size are
        // rounded separately, so the pixel width does not depend on where the clip sits: x 10.4
        // and width 20.4 give 10 to 30.
        clip = PixelRect{x, y, x + int(std::lround(pixels.size.width)), y + int(std::lround(pixels.size.height))};
    }
    _frames->setClip(clip);
}

Size Renderer::getOutputSize() const {
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return Size(float(w), float(h));
}

void Renderer::beginFrame(const Color4B& c) {
    _batcher->begin();
    // Set again for each frame because the output height may have changed since the last one.
    _batcher->setTransform(_origin, _scale, getOutputSize().height);
    _frames->beginFrame(c);
}

void Renderer::drawQuad(Texture2D* texture, const BlendFunc& blend, const Vertex (&corners)[4]) {
    _batcher->drawQuad(texture, blend, corners);
}

void Renderer::drawSolidRect(const AffineTransform& world, const Rect& r, const Color4B& color) {
    Vertex v[4];
    const Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                             {r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}};
    // Each corner is transformed by itself, so a rotated or skewed node gets a matching quad. The
    // order is the one drawQuad() expects, and the texture coordinates stay at zero as there is no
    // texture.
    for (int i = 0; i < 4; ++i) v[i] = Vertex{world.apply(corners[i]), color, Vec2()};
    drawQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v);
}

void Renderer::flush() { _batcher->flush(); }

bool Renderer::present() {
    flush();
    return _frames->present();
}

void Renderer::setDeferred(bool deferred) {
    // The open run goes to the compositor under the mode it was drawn in.
    flush();
    _frames->setDeferred(deferred);
}

void Renderer::invalidate() { _frames->invalidate(); }

const std::vector<PixelRect>& Renderer::getRedrawnRects() const { return _frames->getRedrawnRects(); }

bool Renderer::keepsFramesInBackBuffer() const { return _frames->keepsFramesInBackBuffer(); }

int Renderer::getDrawCallCount() const { return _batcher->drawCallCount(); }

int Renderer::getQuadCount() const { return _batcher->quadCount(); }

int Renderer::getUploadCount() const { return int(_textures->uploadCount()); }

std::vector<uint8_t> Renderer::readPixels(int* width, int* height) {
    flush();
    // In deferred mode the calls are only kept until now, so they are drawn before reading; the
    // flush comes first so that the last run is among them.
    _frames->compose();
    return ReadBack::pixels(_renderer, width, height);
}

bool Renderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = readPixels(&w, &h);
    // The failed read has already been logged.
    if (px.empty()) return false;
    // Moved rather than copied: writePng() takes the pixels by value and overwrites their alpha.
    return ReadBack::writePng(std::move(px), w, h, path);
}

}  // namespace rv
