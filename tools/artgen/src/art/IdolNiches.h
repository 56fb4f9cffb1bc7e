#pragma once
// The niches painted into "Idol_room.png" behind the idols, one per row of the game's idol table,
// centred where the room stands each idol. Canvas pixels, y down (the table's room positions are
// design points, y up, on the 768 x 1024 room).
// An idol shows 110 x 140 (its 220 x 280 frame at the room's scale 0.5) centred there; a niche is
// an arched opening around it plus the ledge it stands on. Niches of one column are closer
// together (150 points at the least) than an idol is tall plus a rim, so the shape is kept tight:
// neighbours must not overlap and the top one must stay on the canvas.
#include <array>

#include "IdolCatalogue.h"

namespace artgen {

struct IdolNiche {
    double x, y;
};

inline constexpr double kRoomCanvasHeight = 1024;

inline constexpr std::array<IdolNiche, kIdolCount> kIdolNicheCentres = [] {
    std::array<IdolNiche, kIdolCount> centres{};
    for (int id = 0; id < kIdolCount; ++id)
        centres[size_t(id)] = {kIdolDefs[size_t(id)].roomX, kRoomCanvasHeight - kIdolDefs[size_t(id)].roomY};
    return centres;
}();

// Offsets from a niche centre. The opening runs from the arch top to the ledge; the ledge is
// wider than the opening.
inline constexpr double kNicheHalfWidth = 60;  // the opening, rim stroke centred on it
inline constexpr double kNicheRim = 4;         // rim stroke width
inline constexpr double kNicheArchTop = -72;   // top of the arch
inline constexpr double kNicheLedgeTop = 60;   // the idol's plinth stands here
inline constexpr double kNicheLedgeBottom = 72;
inline constexpr double kNicheLedgeHalfWidth = 66;

}  // namespace artgen
