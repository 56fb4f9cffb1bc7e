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
    // The room's idol positions, design points (y up), ids 0 Monkey .. 9 Wolf, on a 768 x 1024 view.
    const double room[10][2] = {{245, 840}, {530, 840}, {245, 690}, {245, 520}, {530, 690},
                                {530, 520}, {384, 930}, {384, 768}, {384, 592}, {384, 436}};
    constexpr double kIdolW = 110, kIdolH = 140;
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        const artgen::IdolNiche& n = artgen::kIdolNicheCentres[id];
        EXPECT_DOUBLE_EQ(n.x, room[id][0]);
        EXPECT_DOUBLE_EQ(n.y, 1024 - room[id][1]);
        const Box b = nicheBox(n);
        EXPECT_GE(b.top, 0);
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 768);
        // The opening is wide enough for the figure and the plinth ends on the ledge.
        EXPECT_GE(2 * artgen::kNicheHalfWidth, kIdolW);
        EXPECT_NEAR(n.y + kIdolH / 2, artgen::kNicheLedgeTop + n.y, 12);
        for (int other = id + 1; other < 10; ++other)
            EXPECT_FALSE(overlap(b, nicheBox(artgen::kIdolNicheCentres[other]))) << "with " << other;
    }
}

}  // namespace
