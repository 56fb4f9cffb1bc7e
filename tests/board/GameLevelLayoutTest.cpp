// Laying out a board: path cells and nodes, double taps and the Gator, filler dirt, the walkway
// ends, coin pieces and the Peacock, and the queries the game scene asks.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardDriver.h"
#include "HexGeometry.h"
#include "engine/scene/ParticleSystemQuad.h"

namespace {

using boardtest::BoardPlayTest;
using boardtest::makeLevel;
using boardtest::nineCells;

// What stands on each cell of the sheet: "dirt", "stone" or "coin" (several when stacked).
std::multimap<std::pair<int, int>, std::string> cellContents(GameTile* sheet) {
    std::map<std::pair<float, float>, std::pair<int, int>> cellAt;
    for (int col = 0; col < 7; ++col)
        for (int row = -1; row <= 11; ++row) {
            float x, y;
            convertHexCoordToSS(col, row, &x, &y);
            cellAt[{x, y}] = {col, row};
        }
    std::multimap<std::pair<int, int>, std::string> out;
    for (rv::Node* child : sheet->getChildren()) {
        auto found = cellAt.find({child->getPositionX(), child->getPositionY()});
        EXPECT_NE(found, cellAt.end()) << "a tile off the grid";
        if (found == cellAt.end()) continue;
        std::string kind = "dirt";
        if (dynamic_cast<RV_Tile*>(child)) {
            kind = "coin";
        } else if (child->getChildrenCount() > 0) {
            kind = "stone";
        }
        out.emplace(found->second, kind);
    }
    return out;
}

int countKind(const std::multimap<std::pair<int, int>, std::string>& contents, const std::string& kind) {
    int n = 0;
    for (const auto& [cell, k] : contents) n += k == kind;
    return n;
}

int doubleNodes(const GameLevel* board) {
    int n = 0;
    for (const auto& node : board->getPath()) n += node.secondTile != nullptr;
    return n;
}

TEST_F(BoardPlayTest, DoubleTapsShortenThePathUnlessTheGatorIsOn) {
    struct Case {
        bool gator;
        size_t nodes;
        int doubles;
    } cases[] = {{false, 3u, 2}, {true, 5u, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gator ? "gator" : "no gator");
        stats().idols[6].active = c.gator;
        GameLevel* b = makeBoard(nineCells(5, 2));
        EXPECT_EQ(b->getPath().size(), c.nodes);
        EXPECT_EQ(doubleNodes(b), c.doubles);
        EXPECT_EQ(b->hasDblClicks(), !c.gator);
        std::set<std::pair<int, int>> used;
        for (const auto& node : b->getPath()) {
            used.insert({node.tile->cellCol, node.tile->cellRow});
            if (node.secondTile) used.insert({node.secondTile->cellCol, node.secondTile->cellRow});
        }
        EXPECT_EQ(used.size(), 5u);
        auto contents = cellContents(b->getTileSheet());
        EXPECT_EQ(countKind(contents, "stone"), 5);
        // The four unused path cells are dirt, plus the walkway's two ends at the design width.
        EXPECT_EQ(countKind(contents, "dirt"), 4 + 2);
        for (const auto& cell : used) EXPECT_EQ(contents.count(cell), 1u);
        layer->removeChild(b);
    }
}

TEST_F(BoardPlayTest, DoubleNodesLandAnywhereInThePath) {
    std::set<int> doublePositions;
    for (int i = 0; i < 30; ++i) {
        GameLevel* b = makeBoard(nineCells(6, 1));
        for (size_t k = 0; k < b->getPath().size(); ++k)
            if (b->getPath()[k].secondTile) doublePositions.insert(static_cast<int>(k));
        layer->removeChild(b);
    }
    EXPECT_GE(doublePositions.size(), 3u);
}

TEST_F(BoardPlayTest, UsingEveryPathCellLeavesOnlyTheWalkwayEnds) {
    GameLevel* b = makeBoard(nineCells(9, 0));
    auto contents = cellContents(b->getTileSheet());
    EXPECT_EQ(countKind(contents, "stone"), 9);
    EXPECT_EQ(countKind(contents, "dirt"), 2);
    EXPECT_EQ(contents.count({3, -1}), 1u);
    EXPECT_EQ(contents.count({3, 7}), 1u);
    EXPECT_EQ(b->getRevealedSteps(), 1);
}

TEST_F(BoardPlayTest, WalkwayEndsFollowTheVisibleWidth) {
    struct Case {
        float width;
        std::vector<int> rows;
    } cases[] = {{768.f, {-1, 7}}, {576.f, {-1, 9, 10}}, {760.f, {-1, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        setVisibleWidth(c.width);
        GameLevel* b = makeBoard(makeLevel({"#", "", "", "", "", "", "", ""}, 1, 0));
        auto contents = cellContents(b->getTileSheet());
        std::vector<int> walkway;
        for (const auto& [cell, kind] : contents)
            if (cell.first == 3 && kind == "dirt") walkway.push_back(cell.second);
        EXPECT_EQ(walkway, c.rows);
        layer->removeChild(b);
    }
}

TEST_F(BoardPlayTest, CoinPiecesTakeTheFirstCoinCellsInScanOrder) {
    // Coin cells in scan order: (1,2) bare, (1,5) on a stone, (4,0), (6,7). A stone under a coin
    // never becomes a path cell.
    auto layout = makeLevel({"#...c..", "#......", "#o.....", "#......", "#......", "#c.....", ".......", "......c"}, 5,
                            0, 2);
    struct Case {
        bool peacock;
        std::vector<int> types;
    } cases[] = {{false, {7, 8}}, {true, {6, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peacock ? "peacock" : "no peacock");
        stats().idols[8].active = c.peacock;
        GameLevel* b = makeBoard(layout);
        ASSERT_EQ(b->getCoinPieces().size(), 2u);
        EXPECT_EQ(b->getCoinPieces()[0]->tileType, c.types[0]);
        EXPECT_EQ(b->getCoinPieces()[1]->tileType, c.types[1]);
        EXPECT_EQ(cellOf(b->getCoinPieces()[0]), "1 2");
        EXPECT_EQ(cellOf(b->getCoinPieces()[1]), "1 5");
        for (const auto& node : b->getPath()) EXPECT_EQ(node.tile->cellCol, 0);
        EXPECT_TRUE(b->hasCoins());
        EXPECT_FALSE(b->CoinIsLast(0));
        layer->removeChild(b);
    }
}

TEST_F(BoardPlayTest, PieceCountsPickTheCoinTypes) {
    auto layout = [](int pieces) {
        return makeLevel({"#oooo..", "#......", "#", "#", "#", "", "", ""}, 3, 0, pieces);
    };
    struct Case {
        int pieces;
        std::vector<int> types;
    } cases[] = {{0, {}}, {1, {6}}, {2, {7, 8}}, {3, {9, 10, 11}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces");
        GameLevel* b = makeBoard(layout(c.pieces));
        std::vector<int> types;
        for (RV_Tile* t : b->getCoinPieces()) types.push_back(t->tileType);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(b->hasCoins(), c.pieces > 0);
        // Without coins the last one counts as revealed from the start.
        EXPECT_EQ(b->CoinIsLast(0), c.pieces == 0);
        layer->removeChild(b);
    }
}

TEST_F(BoardPlayTest, EveryMadeTileGetsItsDustAfterPointEightSeconds) {
    // 3 path cells used, 2 left as dirt, 1 coin: six puffs; the walkway ends have none.
    GameLevel* b = makeBoard(makeLevel({"#o", "#", "#", "#", "#", "", "", ""}, 3, 0, 1));
    auto dust = [b] {
        int n = 0;
        for (rv::Node* child : b->getChildren())
            n += dynamic_cast<rv::ParticleSystemQuad*>(child) && child->getLocalZOrder() == GameLevel::kDustZ;
        return n;
    };
    frames(47);
    EXPECT_EQ(dust(), 0);
    frames(1);
    EXPECT_EQ(dust(), 6);
    EXPECT_EQ(b->getTileSheet()->getLocalZOrder(), GameLevel::kSheetZ);
}

TEST_F(BoardPlayTest, DataBeyondTheLimitsIsClippedNotTrusted) {
    // More interactive cells than there are, more double taps than cells allow, more pieces than
    // coin cells.
    GameLevel* b = makeBoard(makeLevel({"#o", "#", "#", "", "", "", "", ""}, 6, 3, 3, 2, 3, 4));
    std::set<std::pair<int, int>> used;
    for (const auto& node : b->getPath()) {
        used.insert({node.tile->cellCol, node.tile->cellRow});
        if (node.secondTile) used.insert({node.secondTile->cellCol, node.secondTile->cellRow});
    }
    EXPECT_EQ(used.size(), 3u);
    EXPECT_EQ(b->getPath().size(), 2u);
    EXPECT_EQ(b->getCoinPieces().size(), 1u);
    EXPECT_GE(traced("log").size(), 2u);
}

// The cells of the path in path order, both tiles of a double node in turn.
std::vector<std::pair<int, int>> pathOrder(const GameLevel* b) {
    std::vector<std::pair<int, int>> out;
    for (const auto& node : b->getPath()) {
        out.emplace_back(node.tile->cellCol, node.tile->cellRow);
        if (node.secondTile) out.emplace_back(node.secondTile->cellCol, node.secondTile->cellRow);
    }
    return out;
}

TEST_F(BoardPlayTest, ShufflesRunOnTheirOwnGeneratorSeededOnce) {
    // The same shuffle seed gives the same path whatever state lrand48() is in.
    GameLevel::seedShuffles(77);
    srand48(1);
    GameLevel* b = makeBoard(nineCells(6, 1));
    const auto first = pathOrder(b);
    layer->removeChild(b);
    GameLevel::seedShuffles(77);
    srand48(2);
    b = makeBoard(nineCells(6, 1));
    EXPECT_EQ(pathOrder(b), first);
    layer->removeChild(b);

    // A later board continues the sequence instead of starting it again.
    srand48(1);
    b = makeBoard(nineCells(6, 1));
    EXPECT_NE(pathOrder(b), first);
    layer->removeChild(b);

    // The shuffles take nothing from lrand48(): a board without path cells draws only what its
    // two walkway ends draw.
    srand48(5);
    {
        rv::RefPtr<GameTile> sheet = GameTile::create("gameSheet.png");
        sheet->createTileofTypeAtLoc(14, 3, -1, false);
        sheet->createTileofTypeAtLoc(14, 3, 7, false);
    }
    const long afterEnds = lrand48();
    srand48(5);
    b = makeBoard(makeLevel({"", "", "", "", "", "", "", ""}, 0, 0));
    EXPECT_EQ(lrand48(), afterEnds);
}

}  // namespace
