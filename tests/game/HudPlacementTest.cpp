// Where the turn cue and the strike marks go: never over a tile of the board, on every board the
// game ships and at the narrowest and widest views the screens are laid out for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "HudSpot.h"
#include "LevelLoader.h"
#include "PlayerStats.h"
#include "StrikeMarks.h"
#include "TurnCue.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"

namespace {

bool overlap(const rv::Rect& a, const rv::Rect& b) {
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 0.5f &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 0.5f;
}

TEST(HudSpotTest, TheNearestFreeSpotInsideTheArea) {
    const rv::Rect area(0, 0, 100, 40);
    const rv::Size box(20, 10);
    struct Case {
        const char* name;
        rv::Vec2 preferred;
        std::vector<rv::Rect> taken;
        bool found;
        rv::Vec2 at;
    };
    const Case cases[] = {
        {"free: the preferred spot", {50, 20}, {}, true, {50, 20}},
        {"a box that only touches is no obstacle", {50, 20}, {rv::Rect(60, 0, 10, 40)}, true, {50, 20}},
        {"taken: the nearest spot beside it", {50, 20}, {rv::Rect(45, 0, 30, 40)}, true, {34, 20}},
        {"the preferred spot outside the area: clamped in", {-30, 90}, {}, true, {10, 35}},
        {"nowhere free", {50, 20}, {rv::Rect(0, 8, 100, 24)}, false, {}},
        {"only a row above", {50, 20}, {rv::Rect(0, 0, 100, 29)}, true, {50, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto spot = HudSpot::nearest(box, c.preferred, area, c.taken, 2.f);
        ASSERT_EQ(spot.has_value(), c.found);
        if (!spot) continue;
        EXPECT_NEAR(spot->x, c.at.x, 1e-3);
        EXPECT_NEAR(spot->y, c.at.y, 1e-3);
    }
    EXPECT_FALSE(HudSpot::nearest(rv::Size(120, 10), {50, 20}, area, {}).has_value())
        << "wider than the area";
}

class HudPlacementTest : public GameFixture {
  protected:
    // The shipped level data file's boards, each as a one-board table of the fixture's; one of
    // each kind of top (its first three rows: no row below reaches the band the cue hangs in).
    static std::vector<TestLevel> shippedBoardTops() {
        LevelLoader shipped;
        const std::string xml = rv::FileUtils::getInstance()->getStringFromFile("rv_data.xml");
        EXPECT_TRUE(shipped.loadFromText(xml, *stats()));
        std::vector<TestLevel> boards;
        for (const LevelLoader::Group& group : shipped.getLevels()) {
            for (const LEVEL_DESC& desc : group) {
                TestLevel level;
                level.interactive = desc.interactive;
                level.doubletaps = desc.doubletaps;
                level.perfecttreasures = desc.perfecttreasures;
                level.piece1 = desc.piece1;
                level.piece2 = desc.piece2;
                level.piece3 = desc.piece3;
                for (int row = 0; row < 8; ++row) {
                    std::string stones, coins;
                    for (int col = 0; col < 7; ++col) {
                        stones += (col ? "," : "") + std::to_string(desc.tileGrid[col][row]);
                        coins += (col ? "," : "") + std::to_string(desc.pieceGrid[col][row]);
                    }
                    level.rows[size_t(row)] = stones;
                    level.coins[size_t(row)] = coins;
                }
                const bool seen = std::any_of(boards.begin(), boards.end(), [&](const TestLevel& b) {
                    return std::equal(b.rows.begin(), b.rows.begin() + 3, level.rows.begin());
                });
                if (!seen) boards.push_back(level);
            }
        }
        return boards;
    }
    // The hexagon each piece on the board's sheet shows, once grown in: a regular hexagon turned
    // by a multiple of 60 degrees covers the same box, which its rotated bounding box overstates.
    std::vector<rv::Rect> tileBoxes() const {
        std::vector<rv::Rect> boxes;
        for (rv::Node* piece : layer->getBoard()->getTileSheet()->getChildren()) {
            const rv::Size size = piece->getContentSize();
            const rv::Vec2 c = piece->convertToWorldSpace(rv::Vec2(size.width / 2.f, size.height / 2.f));
            const rv::Vec2 a = piece->convertToWorldSpace({0.f, 0.f}),
                           b = piece->convertToWorldSpace({1.f, 0.f});
            const float scale = std::hypot(b.x - a.x, b.y - a.y);
            const float w = 2.f * GameTile::kTileCentreX * scale, h = 2.f * GameTile::kTileCentreY * scale;
            boxes.emplace_back(c.x - w / 2.f, c.y - h / 2.f, w, h);
        }
        return boxes;
    }
};

TEST_F(HudPlacementTest, TheTurnCueCoversNoTileOfAnyShippedBoard) {
    const std::vector<TestLevel> boards = shippedBoardTops();
    ASSERT_GT(boards.size(), 10u);
    int besideTheChest = 0;
    for (float width : {576.f, 768.f}) {
        for (size_t i = 0; i < boards.size(); ++i) {
            SCOPED_TRACE("board " + std::to_string(i) + " at " + std::to_string(int(width)) + " points wide");
            resetWorld();
            setVisibleWidth(width);
            useLevel(boards[i]);
            ASSERT_NE(startGame(), nullptr);
            frame(1.1f);  // one long frame: the tiles have grown in and the counters slid down
            TurnCue* cue = layer->getTurnCue();
            StrikeMarks* marks = layer->getStrikeMarks();
            ASSERT_NE(cue, nullptr);
            ASSERT_NE(marks, nullptr);
            ASSERT_GT(layer->getBoard()->getTileSheet()->getChildrenCount(), 0u);
            // Both ride on the counter window, which comes to rest at the origin.
            const rv::Size plaque = cue->getPlaqueSize() * cue->getBaseScale();
            EXPECT_GE(cue->getBaseScale(), 0.7f) << "still readable";
            const rv::Rect cueBox(cue->getPositionX() - plaque.width / 2.f,
                                  cue->getPositionY() - plaque.height / 2.f, plaque.width, plaque.height);
            for (const rv::Rect& tile : tileBoxes())
                ASSERT_FALSE(overlap(cueBox, tile))
                    << "a tile under the cue " << tile.origin.x << "," << tile.origin.y << " "
                    << tile.size.width << "x" << tile.size.height << " cue " << cueBox.origin.x << ","
                    << cueBox.origin.y;
            EXPECT_FALSE(overlap(cueBox, marks->getRowBox()));
            const rv::Director* director = rv::Director::getInstance();
            EXPECT_GE(cueBox.getMinX(), director->getVisibleOrigin().x);
            EXPECT_LE(cueBox.getMaxX(), director->getVisibleOrigin().x + director->getVisibleSize().width);
            EXPECT_LE(cueBox.getMaxY(), 906.f) << "below the counters";
            const float centre = director->getVisibleOrigin().x + director->getVisibleSize().width / 2.f;
            if (std::abs(cue->getPositionX() - centre) < 1.f) ++besideTheChest;
        }
    }
    // Where the board leaves it free, the cue hangs under the chest.
    EXPECT_GT(besideTheChest, 0);
}

}  // namespace
