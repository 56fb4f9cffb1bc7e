#include "engine/render/QuadBatcher.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DeviceTextures.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/Texture2D.h"

namespace rv {
namespace {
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

QuadBatcher::QuadBatcher(DeviceTextures& textures, FrameCompositor& frames) : _textures(textures), _frames(frames) {
    _vertices.reserve(4 * 1024);
    _indices.reserve(6 * 1024);
}

QuadBatcher::~QuadBatcher() = default;

void QuadBatcher::setTransform(const Vec2& origin, float scale, float outputHeight) {
    _origin = origin;
    _scale = scale;
    _outputHeight = outputHeight;
}

void QuadBatcher::begin() {
    _drawCalls = 0;
    _quads = 0;
    _open = false;
    _texture = nullptr;
    _device = nullptr;
    _vertices.clear();
    _indices.clear();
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
bool QuadBatcher::drawContentOnly(Texture2D* t, const BlendFunc& blend, const Vertex (&q)[4]) {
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

void QuadBatcher::drawQuad(Texture2D* texture, const BlendFunc& requested, const Vertex (&corners)[4]) {
    // An image that no longer decodes shows the placeholder, as a missing one does.
    if (texture && texture->hasFailed()) texture = Texture2D::getPlaceholder();
    // Preparing first tells what the image holds: opaque, and where its content lies. The run's
    // own texture is ready already, unless a new texture has come at the address of one that went.
    if (texture && (texture != _texture || DeviceTextures::copyOf(texture) != _device) &&
        !_textures.prepare(texture) && texture->hasFailed()) {
        texture = Texture2D::getPlaceholder();
        _textures.prepare(texture);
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

void QuadBatcher::emitQuad(Texture2D* texture, const BlendFunc& blend, const Vertex (&v)[4]) {
    SDL_Texture* device = texture ? DeviceTextures::copyOf(texture) : nullptr;
    if (_open && (_texture != texture || _device != device || _blend != blend)) flush();
    if (!_open) {
        _texture = texture;
        _device = device;
        _blend = blend;
        _open = true;
        _mapped = false;
        if (texture) {
            int sx, sy, sw, sh;
            texture->getStoredRect(&sx, &sy, &sw, &sh);
            _mapped = sx != 0 || sy != 0 || sw != texture->getPixelsWide() || sh != texture->getPixelsHigh();
            _fullW = texture->getPixelsWide(), _fullH = texture->getPixelsHigh();
            _storedX = sx, _storedY = sy, _storedW = sw, _storedH = sh;
        }
    }
    int base = int(_vertices.size());
    for (const Vertex& c : v) {
        SDL_Vertex s;
        s.position.x = (c.position.x - _origin.x) * _scale;
        s.position.y = _outputHeight - (c.position.y - _origin.y) * _scale;
        s.color = SDL_Color{c.color.r, c.color.g, c.color.b, c.color.a};
        s.tex_coord.x = c.texCoord.x;
        s.tex_coord.y = c.texCoord.y;
        if (_mapped) {
            // In double, so the one rounding is to the float the device reads.
            s.tex_coord.x = float((double(c.texCoord.x) * _fullW - _storedX) / _storedW);
            s.tex_coord.y = float((double(c.texCoord.y) * _fullH - _storedY) / _storedH);
        }
        _vertices.push_back(s);
    }
    // bl, br, tl / br, tr, tl
    const int idx[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    _indices.insert(_indices.end(), idx, idx + 6);
}

void QuadBatcher::flush() {
    if (!_open) return;
    // A texture that failed to upload draws nothing rather than a solid block.
    if (!_indices.empty() && (_device || !_texture)) {
        _frames.submit(DrawCall{_device, int(toSDLBlend(_blend)), _vertices.data(), int(_vertices.size()),
                                _indices.data(), int(_indices.size())});
        ++_drawCalls;
    }
    _vertices.clear();
    _indices.clear();
    _open = false;
    _texture = nullptr;
    _device = nullptr;
}

}  // namespace rv
