#pragma once
// Where a piece of the heads-up display can sit over the top of the board without hiding any
// of it: the free spot nearest the one it would like, inside an area, clear of every box taken
// (the board's cells, other pieces). The boards differ: most leave the gap under the chest free,
// but a path that ends right under the chest, or a narrow screen that packs the rows up, takes
// it, and the piece moves aside rather than cover a tile.
#include <optional>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

class HudSpot {
  public:
    // The centre of the free `size` box nearest `preferred` (tried along rows `step` apart,
    // nearest first), wholly inside `area` and overlapping none of `taken`; none if there is none.
    static std::optional<rv::Vec2> nearest(const rv::Size& size, rv::Vec2 preferred, const rv::Rect& area,
                                           const std::vector<rv::Rect>& taken, float step = 4.f);
};
