// The niches painted behind the idols must hold each idol where the room puts it, stay apart and
// stay on the canvas (they once overlapped down each column and the top one ran off the canvas).
#include <gtest/gtest.h>

#include <algorithm>

#include "art/IdolNiches.h"

namespace {

struct Box {
    double left, top, right, bottom;  // canvas pixels, y down
};

Box nicheBox(const artgen::IdolNiche& n) {
    const double half =
        std::max(artgen::kNicheHalfWidth + artgen::kNicheRim / 2, artgen::kNicheLedgeHalfWidth);
    return {n.x - half, n.y + artgen::kNicheArchTop - artgen::kNicheRim / 2, n.x + half,
            n.y + artgen::kNicheLedgeBottom};
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(IdolNiches, HoldTheIdolsWhereTheRoomPlacesThemAndStayApart) {
    // The room stands each idol at its table position, design points (y up) on a 768 x 1024 view.
    constexpr double kIdolW = 110, kIdolH = 140;
    for (int id = 0; id < kIdolCount; ++id) {
        SCOPED_TRACE(id);
        const artgen::IdolNiche& n = artgen::kIdolNicheCentres[size_t(id)];
        EXPECT_DOUBLE_EQ(n.x, kIdolDefs[size_t(id)].roomX);
        EXPECT_DOUBLE_EQ(n.y, 1024 - kIdolDefs[size_t(id)].roomY);
        const Box b = nicheBox(n);
        EXPECT_GE(b.top, 0);
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 768);
        // The opening is wide enough for the figure and the plinth ends on the ledge.
        EXPECT_GE(2 * artgen::kNicheHalfWidth, kIdolW);
        EXPECT_NEAR(n.y + kIdolH / 2, artgen::kNicheLedgeTop + n.y, 12);
        for (int other = id + 1; other < kIdolCount; ++other)
            EXPECT_FALSE(overlap(b, nicheBox(artgen::kIdolNicheCentres[size_t(other)]))) << "with " << other;
    }
}

}  // namespace
