#include "engine/render/FrameDamage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace rv {
namespace {

// Damage is gathered on a grid of cells this many pixels square: a frame with many small changes
// (particles) becomes a few rectangles instead of hundreds, at the price of redrawing up to a
// cell's width around each change.
constexpr int kCell = 32;

bool sameQuad(const DrawnQuad& a, const DrawnQuad& b) {
    return a.texture == b.texture && a.blend == b.blend &&
           std::memcmp(a.corners, b.corners, 4 * sizeof(SDL_Vertex)) == 0;
}

uint64_t hashQuad(const DrawnQuad& q) {
    // FNV-1a over what sameQuad compares.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&q.texture, sizeof q.texture);
    mix(&q.blend, sizeof q.blend);
    mix(q.corners, 4 * sizeof(SDL_Vertex));
    return h;
}

// Positions of each quad of a frame by hash, in increasing order.
class QuadIndex {
public:
    // Indexes quads[from, to).
    QuadIndex(const std::vector<DrawnQuad>& quads, size_t from, size_t to) : _quads(quads) {
        _at.reserve(to - from);
        for (size_t i = from; i < to; ++i) _at[hashQuad(quads[i])].push_back(i);
    }
    // The first position at or after `from` holding a quad equal to `q`, or npos.
    size_t find(const DrawnQuad& q, size_t from) const {
        auto it = _at.find(hashQuad(q));
        if (it == _at.end()) return npos;
        const std::vector<size_t>& pos = it->second;
        for (auto p = std::lower_bound(pos.begin(), pos.end(), from); p != pos.end(); ++p)
            if (sameQuad(_quads[*p], q)) return *p;
        return npos;
    }
    static constexpr size_t npos = std::numeric_limits<size_t>::max();

private:
    const std::vector<DrawnQuad>& _quads;
    std::unordered_map<uint64_t, std::vector<size_t>> _at;
};

class CellGrid {
public:
    explicit CellGrid(const PixelRect& bounds)
        : _bounds(bounds),
          _cols((bounds.x1 - bounds.x0 + kCell - 1) / kCell),
          _rows((bounds.y1 - bounds.y0 + kCell - 1) / kCell),
          _dirty(size_t(std::max(_cols, 0)) * size_t(std::max(_rows, 0)), 0) {}

    void mark(const PixelRect& r) {
        if (r.empty()) return;
        const int c0 = (r.x0 - _bounds.x0) / kCell, c1 = (r.x1 - 1 - _bounds.x0) / kCell;
        const int r0 = (r.y0 - _bounds.y0) / kCell, r1 = (r.y1 - 1 - _bounds.y0) / kCell;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) _dirty[size_t(y) * size_t(_cols) + size_t(x)] = 1;
    }

    // Runs of dirty cells along each row, stacked where a run has the same extent as the one below.
    std::vector<PixelRect> rects() const {
        std::vector<PixelRect> out;
        std::vector<size_t> open;  // rects that ended on the previous row
        for (int y = 0; y < _rows; ++y) {
            std::vector<size_t> next;
            for (int x = 0; x < _cols;) {
                if (!_dirty[size_t(y) * size_t(_cols) + size_t(x)]) {
                    ++x;
                    continue;
                }
                int e = x;
                while (e + 1 < _cols && _dirty[size_t(y) * size_t(_cols) + size_t(e + 1)]) ++e;
                PixelRect run{_bounds.x0 + x * kCell, _bounds.y0 + y * kCell,
                              std::min(_bounds.x1, _bounds.x0 + (e + 1) * kCell),
                              std::min(_bounds.y1, _bounds.y0 + (y + 1) * kCell)};
                auto above = std::find_if(open.begin(), open.end(), [&](size_t i) {
                    return out[i].x0 == run.x0 && out[i].x1 == run.x1;
                });
                if (above != open.end()) {
                    out[*above].y1 = run.y1;
                    next.push_back(*above);
                } else {
                    next.push_back(out.size());
                    out.push_back(run);
                }
                x = e + 1;
            }
            open.swap(next);
        }
        return out;
    }

private:
    PixelRect _bounds;
    int _cols, _rows;
    std::vector<uint8_t> _dirty;
};

}  // namespace

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersect(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

PixelRect quadBounds(const DrawnQuad& q, const PixelRect& bounds) {
    float x0 = q.corners[0].position.x, x1 = x0, y0 = q.corners[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q.corners[i].position.x), x1 = std::max(x1, q.corners[i].position.x);
        y0 = std::min(y0, q.corners[i].position.y), y1 = std::max(y1, q.corners[i].position.y);
    }
    // Not a number or off every scale: take the whole output rather than guess.
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return bounds;
    auto clampi = [](float v, int lo, int hi) {
        return int(std::clamp(v, float(lo), float(hi)));
    };
    PixelRect r{clampi(std::floor(x0) - 1.f, bounds.x0, bounds.x1), clampi(std::floor(y0) - 1.f, bounds.y0, bounds.y1),
                clampi(std::ceil(x1) + 1.f, bounds.x0, bounds.x1), clampi(std::ceil(y1) + 1.f, bounds.y0, bounds.y1)};
    return r.empty() ? PixelRect{} : r;
}

std::vector<PixelRect> frameDamage(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& after,
                                   const PixelRect& bounds, size_t maxRects) {
    if (bounds.empty()) return {};
    CellGrid grid(bounds);
    bool any = false;
    auto damage = [&](const DrawnQuad& q) {
        grid.mark(quadBounds(q, bounds));
        any = true;
    };
    // Matched greedily in order: on a mismatch, skip whichever side reaches its next match sooner.
    // Most of a frame is the frame before: the same quads lead and trail both, and only what lies
    // between needs matching.
    size_t i = 0, j = 0, endBefore = before.size(), endAfter = after.size();
    while (i < endBefore && j < endAfter && sameQuad(before[i], after[j])) ++i, ++j;
    while (endBefore > i && endAfter > j && sameQuad(before[endBefore - 1], after[endAfter - 1])) --endBefore, --endAfter;
    const QuadIndex beforeAt(before, i, endBefore), afterAt(after, j, endAfter);
    while (i < endBefore && j < endAfter) {
        if (sameQuad(before[i], after[j])) {
            ++i, ++j;
            continue;
        }
        const size_t l = beforeAt.find(after[j], i), k = afterAt.find(before[i], j);
        if (l == QuadIndex::npos && k == QuadIndex::npos) {
            damage(before[i++]);
            damage(after[j++]);
        } else if (k == QuadIndex::npos || (l != QuadIndex::npos && l - i <= k - j)) {
            while (i < l) damage(before[i++]);
        } else {
            while (j < k) damage(after[j++]);
        }
    }
    while (i < endBefore) damage(before[i++]);
    while (j < endAfter) damage(after[j++]);
    if (!any) return {};

    std::vector<PixelRect> rects = grid.rects();
    // Too many pieces: merge the pair whose union adds the fewest pixels, until few enough.
    while (rects.size() > std::max<size_t>(maxRects, 1)) {
        size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                long long grow = rects[a].unite(rects[b]).area() - rects[a].area() - rects[b].area();
                if (grow < best) best = grow, bi = a, bj = b;
            }
        rects[bi] = rects[bi].unite(rects[bj]);
        rects.erase(rects.begin() + long(bj));
    }
    return rects;
}

}  // namespace rv
