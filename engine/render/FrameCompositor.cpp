#include "engine/render/FrameCompositor.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/DeviceTextures.h"
#include "engine/render/PartialPresent.h"

namespace rv {
namespace {
constexpr const char* TAG = "render";
// More rectangles cost more passes over the frame's quads; fewer redraw more pixels between changes.
constexpr size_t kMaxDamageRects = 8;
// Partial presents refused in a row (not just a window resized once) before giving them up.
constexpr int kPartialRefusalsToGiveUp = 30;
// Frames kept after they were shown (the one the next frame is compared with, and one to reuse).
constexpr size_t kKeptFrames = 2;
}  // namespace

// A frame kept back until present(): it is drawn over the frame shown before, only where the two
// differ.
struct FrameCompositor::Frame {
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
    DrawCall call(size_t c) const {
        const Call& k = calls[c];
        return DrawCall{k.texture, int(k.mode), vertices.data() + k.firstVertex, int(k.vertexCount),
                        indices.data() + k.firstIndex, int(k.indexCount)};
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

FrameCompositor::FrameCompositor(SDL_Renderer* renderer, DeviceTextures& textures, bool windowKeepsPixels)
    : _renderer(renderer), _textures(textures), _frame(std::make_unique<Frame>()),
      _windowKeepsPixels(windowKeepsPixels) {}

FrameCompositor::~FrameCompositor() {
    if (_canvas) SDL_DestroyTexture(_canvas);
}

PixelRect FrameCompositor::output() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return PixelRect{0, 0, w, h};
}

void FrameCompositor::setClip(const PixelRect& clip) {
    _clip = clip;
    applyClip(_clip);
}

void FrameCompositor::applyClip(const PixelRect& clip) {
    const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_RenderSetClipRect(_renderer, clip.empty() ? nullptr : &r);
}

void FrameCompositor::beginFrame(const Color4B& c) {
    // A frame begun again before it was shown is dropped, and with it what it named.
    _textures.collect();
    _textures.holdReleased();
    if (_deferred && _textures.destroyedCount() != _destroyedSeen) dropKeptPixels();
    _destroyedSeen = _textures.destroyedCount();
    _frame->reset(c, _clip);
    if (!_deferred) issueClear(c);
}

// Device copies have gone since the last frame (a screen freed its images): the frame kept was
// drawn from what is gone, so the next one is drawn whole, and the kept pixels are cleared now
// rather than when it is composed. Measured on llvmpipe, a texture destroyed after the last drawing
// into a buffer gives its memory back only once something new is drawn into that buffer: cleared
// now, the freed screen's textures go before the next screen's are uploaded (the windowed play's
// peak is 8 MiB lower).
void FrameCompositor::dropKeptPixels() {
    _mustPresent = true;
    _mustRedraw = true;
    if (_keep == Keep::Unknown || (_keep == Keep::Canvas && !_canvas)) return;
    SDL_SetRenderTarget(_renderer, _keep == Keep::Canvas ? _canvas : nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    issueClear(_frame->clear);
    applyClip(_clip);
}

void FrameCompositor::issueClear(const Color4B& c) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void FrameCompositor::issue(const DrawCall& call) {
    const auto mode = static_cast<SDL_BlendMode>(call.blendMode);
    if (call.texture) {
        if (SDL_SetTextureBlendMode(call.texture, mode) != 0) SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_BLEND);
    } else if (SDL_SetRenderDrawBlendMode(_renderer, mode) != 0) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(_renderer, call.texture, call.vertices, call.vertexCount, call.indices, call.indexCount);
}

void FrameCompositor::submit(const DrawCall& call) {
    if (!_deferred) {
        issue(call);
        return;
    }
    Frame& f = *_frame;
    f.calls.push_back({call.texture, static_cast<SDL_BlendMode>(call.blendMode), f.vertices.size(),
                       size_t(call.vertexCount), f.indices.size(), size_t(call.indexCount)});
    f.vertices.insert(f.vertices.end(), call.vertices, call.vertices + call.vertexCount);
    f.indices.insert(f.indices.end(), call.indices, call.indices + call.indexCount);
    // Part of this frame went out already (a read-back): the rest follows as it comes.
    if (f.issued) issue(call);
}

bool FrameCompositor::ensureCanvas() {
    const PixelRect out = output();
    const int w = out.x1, h = out.y1;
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

void FrameCompositor::issueWhole(const Frame& f) {
    issueClear(f.clear);
    for (size_t c = 0; c < f.calls.size(); ++c) issue(f.call(c));
}

// Brings what is drawn into (the window's back buffer, or the canvas) from the frame it holds to
// the frame being drawn: where nothing changed the pixels are already right, so only the damaged
// rectangles are cleared and drawn again, each with the quads over it. Returns false when nothing
// differed.
bool FrameCompositor::compose() {
    // Quads drawn with a texture uploaded since look the same to the comparison but show other pixels.
    if (_textures.uploadCount() != _uploadsSeen) {
        _uploadsSeen = _textures.uploadCount();
        _mustPresent = true;
        _mustRedraw = true;
    }
    Frame& f = *_frame;
    if (!_deferred || f.issued) return true;
    f.issued = true;
    if (_keep == Keep::Unknown) {
        _partial = std::make_unique<PartialPresent>(PartialPresent::probe());
        _keep = _partial->available() ? Keep::BackBuffer : _windowKeepsPixels ? Keep::Window : Keep::Canvas;
        logI(TAG, _keep == Keep::BackBuffer ? "frames are kept in the window's back buffer and shown in parts"
                  : _keep == Keep::Window   ? "frames are kept in the window, which keeps its pixels"
                                            : "frames are kept in a canvas copied to the window");
    }
    const PixelRect whole = output();
    // Whether the pixels about to be drawn over hold the frame shown last.
    bool holdsLast = false;
    if (_keep == Keep::BackBuffer) {
        SDL_SetRenderTarget(_renderer, nullptr);
        holdsLast = true;
    } else if (_keep == Keep::Window) {
        // A window that changed size starts from a fresh, empty buffer.
        SDL_SetRenderTarget(_renderer, nullptr);
        holdsLast = whole.x1 == _composedSize.x1 && whole.y1 == _composedSize.y1;
    } else if (ensureCanvas() && SDL_SetRenderTarget(_renderer, _canvas) == 0) {
        holdsLast = true;
    } else {
        SDL_SetRenderTarget(_renderer, nullptr);
    }
    _composedSize = whole;
    _changed.assign(1, whole);
    // A frame drawn before a texture changed cannot be compared with.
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
                issue(DrawCall{f.calls[call].texture, int(f.calls[call].mode), vertices.data(), int(vertices.size()),
                               indices.data(), int(indices.size())});
        }
    }
    applyClip(f.clip);
    return true;
}

void FrameCompositor::setDeferred(bool deferred) {
    compose();
    if (!deferred) {
        SDL_SetRenderTarget(_renderer, nullptr);
        applyClip(_clip);
    }
    _deferred = deferred;
    _mustPresent = true;
    _mustRedraw = true;
}

bool FrameCompositor::present() {
    if (_deferred) {
        const bool early = _frame->issued;
        // What the window shows already is exactly this frame: leave it there.
        if (!compose() && !early && !_mustPresent) {
            _textures.collect();
            return false;
        }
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
        bool partShown = false;
        if (_keep == Keep::BackBuffer) {
            // The back buffer stays as it is, for the next frame to draw over. A window that changed
            // size since the frame was drawn gets a whole frame the usual way, and the next frame is
            // drawn whole into its new buffer.
            SDL_RenderFlush(_renderer);
            const PixelRect out = output();
            if (_mustPresent) _changed.assign(1, out);
            if (out.x1 == _composedSize.x1 && out.y1 == _composedSize.y1 && _partial->show(_changed, out.y1)) {
                _partialRefusals = 0;
                partShown = true;
            } else {
                _mustRedraw = true;
                // A display that keeps refusing rectangles gets whole frames from now on.
                if (++_partialRefusals == kPartialRefusalsToGiveUp) {
                    logW(TAG, "the display keeps refusing partial frames: showing whole frames through a canvas");
                    _keep = Keep::Canvas;
                }
            }
        }
        if (!partShown && _canvas && SDL_GetRenderTarget(_renderer) == _canvas) {
            SDL_SetRenderTarget(_renderer, nullptr);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderCopy(_renderer, _canvas, nullptr, nullptr);
        }
        if (!partShown) SDL_RenderPresent(_renderer);
    } else {
        SDL_RenderPresent(_renderer);
    }
    _mustPresent = false;
    _textures.collect();
    return true;
}

}  // namespace rv
