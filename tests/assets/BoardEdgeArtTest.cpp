// The art drawn over the board must leave its tiles readable: the vines hang in front of the edge
// columns and once hid coins and path symbols there; the crack overlays once buried the symbol.
// Drawn by the painters themselves and checked against the board's own geometry, at the tablet
// width (768 points) and a phone's (540 x 960 keeps the height: 576 points).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ArtRegistry.h"
#include "FontSetup.h"
#include "Image.h"
#include "board/HexGeometry.h"

namespace {

// A painter's picture, drawn on an artgen image as the tool draws it.
artgen::Image draw(const artgen::Painter& paint, int w, int h) {
    artgen::Image image(w, h);
    cairo_t* cr = image.context();
    paint(cr, w, h);
    cairo_destroy(cr);
    return image;
}

int alpha(const artgen::Image& image, int x, int y) {
    unsigned char px[4];
    image.rgba(x, y, px);
    return px[3];
}

// Inside a flat-topped hexagon of half-width rx and half-height ry around (cx, cy)?
bool inHex(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    return dy <= ry && dx <= rx - dy * (rx / 2) / ry;
}

class BoardEdgeArt : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(artgen::addFontFile(RV_DISPLAY_FONT_FILE, "Leckerli One", error)) << error;
        artgen::registerSceneryArt(registry);
        artgen::registerTileArt(registry);
    }
    artgen::ArtRegistry registry;
};

TEST_F(BoardEdgeArt, VineFoliageLeavesTheEdgeColumnsCells) {
    for (int variant = 0; variant < 4; ++variant) {
        for (bool right : {false, true}) {
            const std::string name = std::string(right ? "vine_right_" : "vine_left_") + std::to_string(variant) + ".png";
            SCOPED_TRACE(name);
            const artgen::Painter* painter = registry.find(name);
            ASSERT_NE(painter, nullptr);
            const artgen::Image vine = draw(*painter, 180, 1024);
            for (float visible : {768.f, 576.f}) {
                SCOPED_TRACE(visible);
                // Where the game puts the vine: left edge at (visible - 768) / 2, right edge at 768.
                const double frameLeft = right ? 768 - 180 : (visible - 768) / 2;
                const HexScreen screen{visible, 1.f, 1024.f};
                const double s = visible / 760;
                int covered = 0, inside = 0;
                for (int row = 0; row < 8; ++row) {
                    float cx = 0, cy = 0;
                    hexCellCentre(screen, right ? 6 : 0, row, &cx, &cy);
                    for (int y = 0; y < vine.height(); ++y) {
                        for (int x = 0; x < vine.width(); ++x) {
                            // frame pixel -> design point (the frame's bottom sits on y = 0)
                            const double px = frameLeft + x + 0.5, py = 1024 - y - 0.5;
                            if (!inHex(px, py, cx, cy, 63 * s, 54 * s)) continue;
                            ++inside;
                            if (alpha(vine, x, y) > 8) ++covered;
                        }
                    }
                }
                EXPECT_EQ(covered, 0) << "of " << inside << " pixels of the column's cells under the frame";
            }
        }
    }
}

TEST_F(BoardEdgeArt, CracksLeaveTheSymbolsDiscWhole) {
    // The symbols are engraved within 30 pixels of the tile's centre (63, 54); the overlay is shown
    // at 0.95 and turned by sixths of a turn, so a disc is what must stay clear.
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const artgen::Painter* painter = registry.find("crack_" + std::to_string(level) + ".png");
        ASSERT_NE(painter, nullptr);
        const artgen::Image crack = draw(*painter, 126, 108);
        int inDisc = 0, marked = 0, ring = 0;
        for (int y = 0; y < crack.height(); ++y) {
            for (int x = 0; x < crack.width(); ++x) {
                const double d = std::hypot(x + 0.5 - 63, y + 0.5 - 54);
                if (d <= 31) inDisc += alpha(crack, x, y) > 8;
                if (d > 36 && alpha(crack, x, y) > 8) ++ring;
                ++marked;
            }
        }
        EXPECT_EQ(inDisc, 0) << "crack pixels over the symbol";
        EXPECT_GT(ring, 150 + 100 * level) << "the cracks must still show, more at each level";
        EXPECT_GT(marked, 0);
    }
}

}  // namespace
