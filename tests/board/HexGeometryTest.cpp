// Cell centres: the column spacing 94.5 s, row spacing 108 s, odd columns half a row lower (the
// signed remainder for negative columns) and the unscaled 135 below the top.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "HexGeometry.h"

namespace {

// Turns column and row into a cell centre and compares it with figures worked out by hand. The
// first tests pass the screen in directly; the later ones change the director's width and scale
// and call the free function that reads them. Heights are compared as distance below the top,
// because y grows upwards while rows count down.
struct CellCase {
    float width;
    int col, row;
    float x, yBelowTop;  // expected x, and H - y
};

// At width 760, cell 3,6 lies at x = 3 * 94.5 + 100 = 383.5 and at 6 * 108 + 54 + 135 = 837 below
// the top.
TEST(HexGeometry, CellCentresAtBothWidths) {
    const float s768 = 768.f / 760.f;
    const CellCase cases[] = {
        {760.f, 0, 0, 100.f, 135.f},
        {760.f, 1, 0, 94.5f + 100.f, 135.f + 54.f},
        {760.f, 2, 0, 189.f + 100.f, 135.f},
        {760.f, 3, 6, 383.5f, 837.f},
        {760.f, 3, -1, 383.5f, 81.f},
        // Column -1 is odd with the signed remainder -1: half a row higher than column 0.
        {760.f, -1, 0, -94.5f + 100.f, 135.f - 54.f},
        {768.f, 0, 0, 100.f * s768, 135.f},
        {768.f, 1, 0, 94.5f * s768 + 100.f * s768, 135.f + 54.f * s768},
        {768.f, 2, 0, 189.f * s768 + 100.f * s768, 135.f},
        {768.f, 3, 6, 3 * 94.5f * s768 + 100.f * s768, 6 * 108.f * s768 + 54.f * s768 + 135.f},
        {768.f, 3, -1, 3 * 94.5f * s768 + 100.f * s768, -108.f * s768 + 54.f * s768 + 135.f},
    };
    for (const auto& c : cases) {
        HexScreen screen{c.width, 1.f, 1024.f};
        float x = 0, y = 0;
        hexCellCentre(screen, c.col, c.row, &x, &y);
        SCOPED_TRACE(testing::Message() << "width " << c.width << " cell " << c.col << "," << c.row);
        EXPECT_NEAR(x, c.x, 1e-3f);
        EXPECT_NEAR(1024.f - y, c.yBelowTop, 1e-3f);
    }
}

TEST(HexGeometry, ContentScaleStretchesSpacingButNotTheTopMarginOrLeftOffset) {
    float x0, y0, x1, y1;
    hexCellCentre({760.f, 2.f, 2048.f}, 0, 0, &x0, &y0);
    hexCellCentre({760.f, 2.f, 2048.f}, 2, 1, &x1, &y1);
    EXPECT_FLOAT_EQ(x0, 100.f);
    EXPECT_FLOAT_EQ(y0, 2048.f - 135.f);
    // Column 2 is even, so no half row enters the difference: 378 across and 216 down.
    EXPECT_FLOAT_EQ(x1 - x0, 2 * 94.5f * 2.f);
    EXPECT_FLOAT_EQ(y0 - y1, 108.f * 2.f);
}

class HexGeometryDirector : public boardtest::BoardTest {};

TEST_F(HexGeometryDirector, FreeFunctionReadsTheDirectorsVisibleWidth) {
    float x, y;
    convertHexCoordToSS(3, 6, &x, &y);
    EXPECT_NEAR(x, 383.5f * 768.f / 760.f, 1e-3f);
    // The second call gives a new x, so the width is read on each call and not kept.
    setVisibleWidth(760.f);
    convertHexCoordToSS(3, 6, &x, &y);
    EXPECT_NEAR(x, 383.5f, 1e-3f);
    EXPECT_NEAR(y, 1024.f - 837.f, 1e-3f);
}

TEST_F(HexGeometryDirector, RowsCountDownFromTheWindowHeightInPixels) {
    setVisibleWidth(760.f);
    // A factor of 2 doubles the 1024 height to 2048; cell 1,2 then lies 432 + 108 + 135 = 675
    // below it.
    rv::Director::getInstance()->setContentScaleFactor(2.f);
    float x, y;
    convertHexCoordToSS(0, 0, &x, &y);
    EXPECT_NEAR(y, 2048.f - 135.f, 1e-3f);
    convertHexCoordToSS(1, 2, &x, &y);
    EXPECT_NEAR(y, 2048.f - (2 * 108.f * 2.f + 54.f * 2.f + 135.f), 1e-3f);
}

}  // namespace
