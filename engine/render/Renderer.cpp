#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/render/PartialPresent.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Texture2D.h"

namespace rv {
namespace {
constexpr const char* TAG = "render";
// More rectangles cost more passes over the frame's quads; fewer redraw more pixels between changes.
constexpr size_t kMaxDamageRects = 8;
// Partial presents refused in a row (not just a window resized once) before giving them up.
constexpr int kPartialRefusalsToGiveUp = 30;
// Frames kept after they were shown (the one the next frame is compared with, and one to reuse).
constexpr size_t kKeptFrames = 2;

SDL_BlendFactor toSDLFactor(uint32_t gl, bool* ok) {
    switch (gl) {
        case 0: return SDL_BLENDFACTOR_ZERO;
        case 1: return SDL_BLENDFACTOR_ONE;
        case 0x300: return SDL_BLENDFACTOR_SRC_COLOR;
        case 0x301: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case 0x302: return SDL_BLENDFACTOR_SRC_ALPHA;
        case 0x303: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case 0x304: return SDL_BLENDFACTOR_DST_ALPHA;
        case 0x305: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case 0x306: return SDL_BLENDFACTOR_DST_COLOR;
        case 0x307: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default: *ok = false; return SDL_BLENDFACTOR_ONE;
    }
}

// The common pairs map to SDL's built-in modes, which every back end (software included) knows;
// the rest become custom modes, which only the GPU back ends accept.
SDL_BlendMode toSDLBlend(const BlendFunc& f) {
    if (f == BlendFunc::ALPHA_NON_PREMULTIPLIED) return SDL_BLENDMODE_BLEND;
    if (f == BlendFunc::ADDITIVE) return SDL_BLENDMODE_ADD;
    if (f == BlendFunc::DISABLE) return SDL_BLENDMODE_NONE;
    bool ok = true;
    SDL_BlendFactor s = toSDLFactor(f.src, &ok), d = toSDLFactor(f.dst, &ok);
    if (!ok) return SDL_BLENDMODE_BLEND;
    return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
}  // namespace

// A frame kept back until present(): it is drawn over the frame shown before, only where the two
// differ.
struct Renderer::Frame {
    struct Call {
        SDL_Texture* texture;
        SDL_BlendMode mode;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    Color4B clear;
    PixelRect clip;  // empty: none
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Call> calls;
    bool issued = false;  // drawn already

    void reset(const Color4B& c, const PixelRect& clipRect) {
        clear = c;
        clip = clipRect;
        vertices.clear();
        indices.clear();
        calls.clear();
        issued = false;
    }
    // Every quad in drawing order, with the call it belongs to.
    void quads(std::vector<DrawnQuad>* out, std::vector<size_t>* callOf) const {
        out->clear();
        callOf->clear();
        for (size_t c = 0; c < calls.size(); ++c)
            for (size_t q = 0; q + 4 <= calls[c].vertexCount; q += 4) {
                out->push_back({calls[c].texture, int(calls[c].mode), &vertices[calls[c].firstVertex + q]});
                callOf->push_back(c);
            }
    }
};

struct Renderer::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Texture2D* texture = nullptr;
    BlendFunc blend;
    bool open = false;
    // Texture coordinates of the whole image to those of its stored rectangle: u' = (u w - x) / sw.
    bool mapped = false;
    double fullW = 1, fullH = 1, storedX = 0, storedY = 0, storedW = 1, storedH = 1;
};

std::unique_ptr<Renderer> Renderer::create(const RendererConfig& config) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->open(config)) return nullptr;
    return r;
}

bool Renderer::open(const RendererConfig& config) {
    _config = config;
    _batch = std::make_unique<Batch>();
    _frame = std::make_unique<Frame>();
    _batch->vertices.reserve(4 * 1024);
    _batch->indices.reserve(6 * 1024);
    if (config.headless) {
        // Named explicitly: with no display SDL would otherwise try Wayland first and complain.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Video and the GL library stay up for the rest of the process once started: unloading the
    // GL driver and loading it again for each renderer costs time, and the driver's own
    // allocations would show as leaks of an unloaded module under the sanitizers.
    static bool videoUp = false;
    if (!videoUp) {
        // SDL reads the class once, when video starts.
        if (!config.windowClass.empty()) {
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
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                videoUp = false;
                return false;
            }
        }
        if (!config.forceSoftware && SDL_GL_LoadLibrary(nullptr) != 0) {
            logW(TAG, std::string("no OpenGL library: ") + SDL_GetError());
        }
    }
    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.headless) flags |= SDL_WINDOW_HIDDEN;
    if (config.resizable && !config.headless) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen && !config.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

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
        _renderer = SDL_CreateRenderer(_window, -1, rflags);
        if (_renderer) {
            SDL_RendererInfo info;
            SDL_GetRendererInfo(_renderer, &info);
            _driverName = info.name;
            break;
        }
        logW(TAG, std::string("cannot create the ") + driver + " renderer: " + SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_renderer) {
        logE(TAG, "no renderer could be created");
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    _outputHeight = getOutputSize().height;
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
    SDL_FreeSurface(icon);
}

Renderer::~Renderer() {
    for (Texture2D* t : _uploaded) {
        SDL_DestroyTexture(t->_deviceTexture);
        t->_deviceTexture = nullptr;
        t->_device = nullptr;
        t->_dirty = true;
    }
    if (_canvas) SDL_DestroyTexture(_canvas);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
}

void Renderer::setViewport(const Vec2& visibleOrigin, float scale) {
    flush();
    _origin = visibleOrigin;
    _scale = scale > 0.f ? scale : 1.f;
    _outputHeight = getOutputSize().height;
}

void Renderer::setClip(const Rect& pixels) {
    flush();
    if (!_renderer) return;
    if (pixels.size.width <= 0.f || pixels.size.height <= 0.f) {
        _clip = PixelRect{};
    } else {
        const int x = int(std::lround(pixels.origin.x)), y = int(std::lround(pixels.origin.y));
        _clip = PixelRect{x, y, x + int(std::lround(pixels.size.width)), y + int(std::lround(pixels.size.height))};
    }
    applyClip(_clip);
}

void Renderer::applyClip(const PixelRect& clip) {
    const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_RenderSetClipRect(_renderer, clip.empty() ? nullptr : &r);
}

Size Renderer::getOutputSize() const {
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return Size(float(w), float(h));
}

void Renderer::beginFrame(const Color4B& c) {
    _drawCalls = 0;
    _quads = 0;
    _batch->open = false;
    _batch->vertices.clear();
    _batch->indices.clear();
    _outputHeight = getOutputSize().height;
    _frame->reset(c, _clip);
    if (!_deferred) issueClear(c);
}

void Renderer::issueClear(const Color4B& c) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void Renderer::issueCall(SDL_Texture* tex, int blendMode, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    const auto mode = static_cast<SDL_BlendMode>(blendMode);
    if (tex) {
        if (SDL_SetTextureBlendMode(tex, mode) != 0) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else if (SDL_SetRenderDrawBlendMode(_renderer, mode) != 0) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(_renderer, tex, v, nv, idx, ni);
}

bool Renderer::ensureCanvas() {
    const Size out = getOutputSize();
    const int w = int(out.width), h = int(out.height);
    if (_canvas) {
        int cw = 0, ch = 0;
        SDL_QueryTexture(_canvas, nullptr, nullptr, &cw, &ch);
        if (cw == w && ch == h) return true;
        SDL_DestroyTexture(_canvas);
        _canvas = nullptr;
    }
    if (w <= 0 || h <= 0 || _canvasFailed) return false;
    _canvas = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!_canvas) {
        // Without a canvas every frame is drawn whole, straight into the window.
        logW(TAG, std::string("no canvas to keep frames in: ") + SDL_GetError());
        _canvasFailed = true;
        return false;
    }
    SDL_SetTextureBlendMode(_canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_canvas, SDL_ScaleModeNearest);
    _mustRedraw = true;
    return true;
}

void Renderer::issueWhole(const Frame& f) {
    issueClear(f.clear);
    for (const Frame::Call& c : f.calls)
        issueCall(c.texture, c.mode, f.vertices.data() + c.firstVertex, int(c.vertexCount),
                  f.indices.data() + c.firstIndex, int(c.indexCount));
}

// Brings what is drawn into (the window's back buffer, or the canvas) from the frame it holds to
// the frame being drawn: where nothing changed the pixels are already right, so only the damaged
// rectangles are cleared and drawn again, each with the quads over it. Returns false when nothing
// differed.
bool Renderer::compose() {
    Frame& f = *_frame;
    if (!_deferred || f.issued) return true;
    f.issued = true;
    if (_keep == Keep::Unknown) {
        _partial = std::make_unique<PartialPresent>(PartialPresent::probe());
        _keep = _partial->available() ? Keep::BackBuffer : Keep::Canvas;
        logI(TAG, _keep == Keep::BackBuffer ? "frames are kept in the window's back buffer and shown in parts"
                                            : "frames are kept in a canvas copied to the window");
    }
    // Whether the pixels about to be drawn over hold the frame shown last.
    bool holdsLast = false;
    if (_keep == Keep::BackBuffer) {
        SDL_SetRenderTarget(_renderer, nullptr);
        holdsLast = true;
    } else if (ensureCanvas() && SDL_SetRenderTarget(_renderer, _canvas) == 0) {
        holdsLast = true;
    } else {
        SDL_SetRenderTarget(_renderer, nullptr);
    }
    const Size out = getOutputSize();
    const PixelRect whole{0, 0, int(out.width), int(out.height)};
    _composedSize = whole;
    _changed.assign(1, whole);
    // A frame drawn before a texture changed or went away may name it: it cannot be compared with.
    if (_mustRedraw) _history.clear();
    _mustRedraw = false;
    const Frame* held = holdsLast && !_history.empty() ? _history.front().get() : nullptr;
    applyClip(f.clip);
    if (!held || held->clear != f.clear || !(held->clip == f.clip)) {
        issueWhole(f);
        return true;
    }
    std::vector<DrawnQuad> before, after;
    std::vector<size_t> beforeCall, afterCall;
    held->quads(&before, &beforeCall);
    f.quads(&after, &afterCall);
    const std::vector<PixelRect> damage = frameDamage(before, after, whole, kMaxDamageRects);
    if (damage.empty()) {
        _changed.clear();
        return false;
    }
    long long area = 0;
    for (const PixelRect& r : damage) area += r.area();
    // Mostly changed: one pass over everything costs less than many clipped ones.
    if (area * 10 > whole.area() * 6) {
        issueWhole(f);
        return true;
    }
    _changed = damage;
    const PixelRect clip = f.clip.empty() ? whole : f.clip.intersect(whole);
    std::vector<PixelRect> bounds(after.size());
    for (size_t q = 0; q < after.size(); ++q) bounds[q] = quadBounds(after[q], whole);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const PixelRect& r : damage) {
        const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(_renderer, &rect);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, f.clear.r, f.clear.g, f.clear.b, f.clear.a);
        SDL_RenderFillRect(_renderer, &rect);
        const PixelRect inside = r.intersect(clip);
        if (inside.empty()) continue;
        const SDL_Rect drawn{inside.x0, inside.y0, inside.x1 - inside.x0, inside.y1 - inside.y0};
        SDL_RenderSetClipRect(_renderer, &drawn);
        // The quads over this rectangle, in order, one call per run of the same call.
        for (size_t q = 0; q < after.size();) {
            const size_t call = afterCall[q];
            vertices.clear();
            indices.clear();
            for (; q < after.size() && afterCall[q] == call; ++q) {
                if (!bounds[q].intersects(inside)) continue;
                const int base = int(vertices.size());
                vertices.insert(vertices.end(), after[q].corners, after[q].corners + 4);
                const int idx[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
                indices.insert(indices.end(), idx, idx + 6);
            }
            if (!indices.empty())
                issueCall(f.calls[call].texture, f.calls[call].mode, vertices.data(), int(vertices.size()),
                          indices.data(), int(indices.size()));
        }
    }
    applyClip(f.clip);
    return true;
}

void Renderer::setDeferred(bool deferred) {
    flush();
    compose();
    if (!deferred && _renderer) {
        SDL_SetRenderTarget(_renderer, nullptr);
        applyClip(_clip);
    }
    _deferred = deferred;
    _mustPresent = true;
    _mustRedraw = true;
}

bool Renderer::bindTexture(Texture2D* t) {
    if (t->_device && t->_device != this) t->_device->releaseDeviceTexture(t);
    if (t->_deviceTexture && !t->_dirty) return true;
    if (t->getPixelsWide() <= 0 || t->getPixelsHigh() <= 0) return false;
    if (!t->ensureLoaded()) return false;
    // The device holds the stored rectangle only; emitQuad maps texture coordinates into it.
    int sx, sy, sw, sh;
    t->getStoredRect(&sx, &sy, &sw, &sh);
    if (sw <= 0 || sh <= 0) return false;
    if (t->_deviceTexture) {
        int w = 0, h = 0;
        SDL_QueryTexture(t->_deviceTexture, nullptr, nullptr, &w, &h);
        if (w != sw || h != sh) {
            SDL_DestroyTexture(t->_deviceTexture);
            t->_deviceTexture = nullptr;
        }
    }
    if (!t->_deviceTexture) {
        t->_deviceTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sw, sh);
        if (!t->_deviceTexture) {
            logE(TAG, "cannot create a device texture for " + t->getPath() + ": " + SDL_GetError());
            return false;
        }
        if (!t->_device) _uploaded.push_back(t);
        t->_device = this;
    }
    SDL_UpdateTexture(t->_deviceTexture, nullptr, t->_pixels.data(), sw * 4);
    t->_dirty = false;
    // The device holds its own copy now; a file-backed texture can always be decoded again.
    if (t->isFileBacked()) t->_pixels = PixelBuffer();
    ++_uploads;
    // Quads drawn with this texture look the same to the frame comparison but show other pixels.
    _mustPresent = true;
    _mustRedraw = true;
    return true;
}

void Renderer::releaseDeviceTexture(Texture2D* t) {
    if (_batch && _batch->open && _batch->texture == t) flush();
    // A frame kept back may name this texture: draw it while the texture still exists.
    if (t->_deviceTexture) {
        compose();
        // The frame shown names it: a texture made later at the same address must not match it.
        _mustPresent = true;
        _mustRedraw = true;
        SDL_DestroyTexture(t->_deviceTexture);
    }
    t->_deviceTexture = nullptr;
    t->_device = nullptr;
    t->_dirty = true;
    auto it = std::find(_uploaded.begin(), _uploaded.end(), t);
    if (it != _uploaded.end()) {
        *it = _uploaded.back();
        _uploaded.pop_back();
    }
}

namespace {
// The parameter interval [a, b] of [0, 1] over which start + p * delta stays within [lo, hi].
void paramRange(float start, float delta, float lo, float hi, float* a, float* b) {
    if (delta == 0.f) {
        *a = 0.f, *b = (start >= lo && start <= hi) ? 1.f : 0.f;
        return;
    }
    float p = (lo - start) / delta, r = (hi - start) / delta;
    if (p > r) std::swap(p, r);
    *a = std::clamp(p, 0.f, 1.f), *b = std::clamp(r, 0.f, 1.f);
}
}  // namespace

// Draws only the parts of the quad over cells of its texture that hold something (merged along
// rows), when its texture coordinates run along its sides (rotated frames too); false when they
// do not, or the content is not known yet. Each part keeps the quad's own mapping, so the pixels
// drawn are those the whole quad would draw, less the fully transparent ones.
bool Renderer::drawContentOnly(Texture2D* t, const BlendFunc& blend, const Vertex (&q)[4]) {
    const std::vector<uint8_t>& cells = t->getContentCells();
    constexpr int N = Texture2D::kCells;
    if (cells.size() != size_t(N * N)) return false;
    const int w = t->getPixelsWide(), h = t->getPixelsHigh();
    if (w <= 0 || h <= 0) return false;
    // Texture coordinates as an affine function of (s, t): bl + s (br - bl) + t (tl - bl).
    const Vec2 uv0 = q[0].texCoord, du = q[1].texCoord - q[0].texCoord, dv = q[2].texCoord - q[0].texCoord;
    bool turned;
    if (du.y == 0.f && dv.x == 0.f) turned = false;       // u along s, v along t
    else if (du.x == 0.f && dv.y == 0.f) turned = true;   // a quarter turn: v along s, u along t
    else return false;
    const float uSpan = turned ? dv.x : du.x, vSpan = turned ? du.y : dv.y;
    int cx0, cy0, cx1, cy1;
    t->getContentRect(&cx0, &cy0, &cx1, &cy1);
    const float umin = std::max(std::min(uv0.x, uv0.x + uSpan), float(cx0) / float(w));
    const float umax = std::min(std::max(uv0.x, uv0.x + uSpan), float(cx1) / float(w));
    const float vmin = std::max(std::min(uv0.y, uv0.y + vSpan), float(cy0) / float(h));
    const float vmax = std::min(std::max(uv0.y, uv0.y + vSpan), float(cy1) / float(h));
    if (umin >= umax || vmin >= vmax) return true;  // all margin: nothing to draw
    const float cu = float((w + N - 1) / N) / float(w), cv = float((h + N - 1) / N) / float(h);
    const int i0 = std::clamp(int(umin / cu), 0, N - 1), i1 = std::clamp(int(std::ceil(umax / cu)) - 1, i0, N - 1);
    const int j0 = std::clamp(int(vmin / cv), 0, N - 1), j1 = std::clamp(int(std::ceil(vmax / cv)) - 1, j0, N - 1);

    auto emitPart = [&](float ua, float ub, float va, float vb) {
        float s0, s1, t0, t1;
        if (!turned) {
            paramRange(uv0.x, du.x, ua, ub, &s0, &s1);
            paramRange(uv0.y, dv.y, va, vb, &t0, &t1);
        } else {
            paramRange(uv0.y, du.y, va, vb, &s0, &s1);
            paramRange(uv0.x, dv.x, ua, ub, &t0, &t1);
        }
        if (s1 <= s0 || t1 <= t0) return;
        const float ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
        Vertex part[4];
        for (int k = 0; k < 4; ++k) {
            auto lerp = [&](auto field) {
                return q[0].*field + (q[1].*field - q[0].*field) * ss[k] + (q[2].*field - q[0].*field) * ts[k];
            };
            part[k].position = lerp(&Vertex::position);
            part[k].texCoord = lerp(&Vertex::texCoord);
            // Sprites have one colour at every corner; keep the nearest corner's.
            part[k].color = q[(ss[k] > 0.5f ? 1 : 0) + (ts[k] > 0.5f ? 2 : 0)].color;
        }
        emitQuad(t, blend, part);
    };

    bool full = true;
    for (int j = j0; j <= j1 && full; ++j)
        for (int i = i0; i <= i1 && full; ++i) full = cells[size_t(j * N + i)] != 0;
    if (full) {
        emitPart(umin, umax, vmin, vmax);
        return true;
    }
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1;) {
            if (!cells[size_t(j * N + i)]) {
                ++i;
                continue;
            }
            int k = i;
            while (k < i1 && cells[size_t(j * N + k + 1)]) ++k;
            emitPart(std::max(umin, float(i) * cu), std::min(umax, float(k + 1) * cu), std::max(vmin, float(j) * cv),
                     std::min(vmax, float(j + 1) * cv));
            i = k + 1;
        }
    }
    return true;
}

void Renderer::drawQuad(Texture2D* texture, const BlendFunc& requested, const Vertex (&corners)[4]) {
    // An image that no longer decodes shows the placeholder, as a missing one does.
    if (texture && texture->hasFailed()) texture = Texture2D::getPlaceholder();
    // Decoding first tells what the image holds: opaque, and where its content lies.
    if (texture && texture != _batch->texture && !bindTexture(texture) && texture->hasFailed()) {
        texture = Texture2D::getPlaceholder();
        bindTexture(texture);
    }
    ++_quads;
    BlendFunc blend = requested;
    // Blending an opaque image drawn at full opacity changes nothing but costs a read of every
    // pixel underneath.
    if (texture && blend == BlendFunc::ALPHA_NON_PREMULTIPLIED && texture->isOpaque() && corners[0].color.a == 255 &&
        corners[1].color.a == 255 && corners[2].color.a == 255 && corners[3].color.a == 255)
        blend = BlendFunc::DISABLE;
    if (texture && drawContentOnly(texture, blend, corners)) return;
    emitQuad(texture, blend, corners);
}

void Renderer::emitQuad(Texture2D* texture, const BlendFunc& blend, const Vertex (&v)[4]) {
    Batch& b = *_batch;
    if (b.open && (b.texture != texture || b.blend != blend)) flush();
    if (!b.open) {
        b.texture = texture;
        b.blend = blend;
        b.open = true;
        b.mapped = false;
        if (texture) {
            int sx, sy, sw, sh;
            texture->getStoredRect(&sx, &sy, &sw, &sh);
            b.mapped = sx != 0 || sy != 0 || sw != texture->getPixelsWide() || sh != texture->getPixelsHigh();
            b.fullW = texture->getPixelsWide(), b.fullH = texture->getPixelsHigh();
            b.storedX = sx, b.storedY = sy, b.storedW = sw, b.storedH = sh;
        }
    }
    int base = int(b.vertices.size());
    for (const Vertex& c : v) {
        SDL_Vertex s;
        s.position.x = (c.position.x - _origin.x) * _scale;
        s.position.y = _outputHeight - (c.position.y - _origin.y) * _scale;
        s.color = SDL_Color{c.color.r, c.color.g, c.color.b, c.color.a};
        s.tex_coord.x = c.texCoord.x;
        s.tex_coord.y = c.texCoord.y;
        if (b.mapped) {
            // In double, so the one rounding is to the float the device reads.
            s.tex_coord.x = float((double(c.texCoord.x) * b.fullW - b.storedX) / b.storedW);
            s.tex_coord.y = float((double(c.texCoord.y) * b.fullH - b.storedY) / b.storedH);
        }
        b.vertices.push_back(s);
    }
    // bl, br, tl / br, tr, tl
    const int idx[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    b.indices.insert(b.indices.end(), idx, idx + 6);
}

void Renderer::drawSolidRect(const AffineTransform& world, const Rect& r, const Color4B& color) {
    Vertex v[4];
    const Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                             {r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}};
    for (int i = 0; i < 4; ++i) v[i] = Vertex{world.apply(corners[i]), color, Vec2()};
    drawQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v);
}

void Renderer::flush() {
    Batch& b = *_batch;
    if (!b.open) return;
    if (!b.indices.empty()) {
        SDL_Texture* tex = b.texture ? b.texture->_deviceTexture : nullptr;
        SDL_BlendMode mode = toSDLBlend(b.blend);
        // A texture that failed to upload draws nothing rather than a solid block.
        if (tex || !b.texture) {
            if (_deferred) {
                Frame& f = *_frame;
                f.calls.push_back({tex, mode, f.vertices.size(), b.vertices.size(), f.indices.size(), b.indices.size()});
                f.vertices.insert(f.vertices.end(), b.vertices.begin(), b.vertices.end());
                f.indices.insert(f.indices.end(), b.indices.begin(), b.indices.end());
                // Part of this frame went out already (a read-back, a released texture): the rest follows.
                if (f.issued)
                    issueCall(tex, mode, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                              int(b.indices.size()));
            } else {
                issueCall(tex, mode, b.vertices.data(), int(b.vertices.size()), b.indices.data(), int(b.indices.size()));
            }
            ++_drawCalls;
        }
    }
    b.vertices.clear();
    b.indices.clear();
    b.open = false;
    b.texture = nullptr;
}

bool Renderer::present() {
    flush();
    if (_deferred) {
        const bool early = _frame->issued;
        // What the window shows already is exactly this frame: leave it there.
        if (!compose() && !early && !_mustPresent) return false;
        // The frame goes to the front; the oldest kept one is reused for the next.
        std::unique_ptr<Frame> next;
        if (_history.size() >= kKeptFrames) {
            next = std::move(_history.back());
            _history.pop_back();
        } else {
            next = std::make_unique<Frame>();
        }
        _history.insert(_history.begin(), std::move(_frame));
        _frame = std::move(next);
        _frame->reset(_history.front()->clear, _clip);
        if (_keep == Keep::BackBuffer) {
            // The back buffer stays as it is, for the next frame to draw over. A window that changed
            // size since the frame was drawn gets a whole frame the usual way, and the next frame is
            // drawn whole into its new buffer.
            SDL_RenderFlush(_renderer);
            const Size out = getOutputSize();
            if (_mustPresent) _changed.assign(1, PixelRect{0, 0, int(out.width), int(out.height)});
            if (int(out.width) == _composedSize.x1 && int(out.height) == _composedSize.y1 &&
                _partial->show(_changed, int(out.height))) {
                _mustPresent = false;
                _partialRefusals = 0;
                return true;
            }
            _mustRedraw = true;
            // A display that keeps refusing rectangles gets whole frames from now on.
            if (++_partialRefusals == kPartialRefusalsToGiveUp) {
                logW(TAG, "the display keeps refusing partial frames: showing whole frames through a canvas");
                _keep = Keep::Canvas;
            }
        }
        if (_canvas && SDL_GetRenderTarget(_renderer) == _canvas) {
            SDL_SetRenderTarget(_renderer, nullptr);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderCopy(_renderer, _canvas, nullptr, nullptr);
        }
    }
    SDL_RenderPresent(_renderer);
    _mustPresent = false;
    return true;
}

std::vector<uint8_t> Renderer::readPixels(int* width, int* height) {
    flush();
    compose();
    Size out = getOutputSize();
    int w = int(out.width), h = int(out.height);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    if (w <= 0 || h <= 0 ||
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
        logE(TAG, std::string("cannot read the frame back: ") + SDL_GetError());
        px.clear();
        w = h = 0;
    }
    if (width) *width = w;
    if (height) *height = h;
    return px;
}

bool Renderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = readPixels(&w, &h);
    if (px.empty()) return false;
    // The frame is opaque; a stray alpha from blending must not make the PNG see-through.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) logE(TAG, "cannot write screenshot " + path + ": " + IMG_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace rv
