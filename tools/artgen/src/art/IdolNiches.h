#pragma once
// The ten niches painted into "Idol_room.png" behind the idols. Canvas pixels, y down (the room
// places idol i at design point (x, 1024 - y) of kIdolNicheCentres[i], ids 0 Monkey .. 9 Wolf).
// An idol shows 110 x 140 (its 220 x 280 frame at the room's scale 0.5) centred there; a niche is
// an arched opening around it plus the ledge it stands on. Niches of one column are closer
// together (150 points at the least) than an idol is tall plus a rim, so the shape is kept tight:
// neighbours must not overlap and the top one must stay on the canvas.
namespace artgen {

struct IdolNiche {
    double x, y;
};

inline constexpr IdolNiche kIdolNicheCentres[10] = {{245, 184}, {530, 184}, {245, 334}, {245, 504},
                                                    {530, 334}, {530, 504}, {384, 94},  {384, 256},
                                                    {384, 432}, {384, 588}};

// Offsets from a niche centre. The opening runs from the arch top to the ledge; the ledge is
// wider than the opening.
inline constexpr double kNicheHalfWidth = 60;  // the opening, rim stroke centred on it
inline constexpr double kNicheRim = 4;         // rim stroke width
inline constexpr double kNicheArchTop = -72;   // top of the arch
inline constexpr double kNicheLedgeTop = 60;   // the idol's plinth stands here
inline constexpr double kNicheLedgeBottom = 72;
inline constexpr double kNicheLedgeHalfWidth = 66;

}  // namespace artgen
