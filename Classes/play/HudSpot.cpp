#include "HudSpot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Boxes that only touch along an edge do not overlap.
bool overlap(const rv::Rect& a, const rv::Rect& b) {
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 0.5f &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 0.5f;
}

}  // namespace

std::optional<rv::Vec2> HudSpot::nearest(const rv::Size& size, rv::Vec2 preferred, const rv::Rect& area,
                                         const std::vector<rv::Rect>& taken, float step) {
    if (step <= 0.f || size.width > area.size.width || size.height > area.size.height) return std::nullopt;
    const float halfW = size.width / 2.f, halfH = size.height / 2.f;
    const float minX = area.getMinX() + halfW, maxX = area.getMaxX() - halfW;
    const float minY = area.getMinY() + halfH, maxY = area.getMaxY() - halfH;
    // A grid through the preferred spot (clamped into the area), so that the spot itself is tried
    // when it is free, and the area's own edges, where a tight gap may be the only room.
    auto axis = [step](float from, float lo, float hi) {
        std::vector<float> values{lo, hi};
        for (float v = from; v >= lo; v -= step) values.push_back(v);
        for (float v = from + step; v <= hi; v += step) values.push_back(v);
        return values;
    };
    const std::vector<float> xs = axis(std::clamp(preferred.x, minX, maxX), minX, maxX);
    const std::vector<float> ys = axis(std::clamp(preferred.y, minY, maxY), minY, maxY);
    std::optional<rv::Vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (float y : ys) {
        for (float x : xs) {
            const float distance = std::hypot(x - preferred.x, y - preferred.y);
            if (distance >= bestDistance) continue;
            const rv::Rect box(x - halfW, y - halfH, size.width, size.height);
            bool free = true;
            for (const rv::Rect& t : taken) {
                if (overlap(box, t)) {
                    free = false;
                    break;
                }
            }
            if (!free) continue;
            best = rv::Vec2(x, y);
            bestDistance = distance;
        }
    }
    return best;
}
