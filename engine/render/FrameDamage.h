#pragma once
// Where two frames differ. A frame is an ordered list of quads (what each is drawn with and its
// four corners, in output pixels); a pixel can only differ if a quad over it changed, appeared or
// went away, or quads over it changed order. Quads present in both frames in the same relative
// order are matched; the boxes of all the others, before and after, are the damage.
#include <cstddef>
#include <vector>

struct SDL_Vertex;

namespace rv {

// Whole pixels, half-open: x0 <= x < x1, y0 <= y < y1, y down from the top of the output.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect unite(const PixelRect& o) const;
    PixelRect intersect(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

struct DrawnQuad {
    const void* texture;  // null for a solid colour
    int blend;
    const SDL_Vertex* corners;  // four, as drawn
};

// The pixels a quad can touch (its corners' box, a pixel wider on every side), within `bounds`.
PixelRect quadBounds(const DrawnQuad& quad, const PixelRect& bounds);

// The rectangles to draw again so that `after` shows where `before` is shown; empty when nothing
// differs. Overlapping and touching boxes are merged, and at most `maxRects` are returned (the
// pairs that grow least when merged go first).
std::vector<PixelRect> frameDamage(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& after,
                                   const PixelRect& bounds, size_t maxRects);

}  // namespace rv
