#pragma once
// Drives a board the way the game scene does: the game's turn is started with
// nextTileInPath(false); a right tap is checkTile on each tile of the current node and then
// nextTileInPath(true); the game's turn after the player's starts again once the turn has passed.
#include <gtest/gtest.h>

#include <string>

#include "BoardFixture.h"
#include "GameLevel.h"
#include "GameTile.h"

namespace boardtest {

class BoardPlayTest : public BoardTest {
protected:
    // A board laid out from `desc` (kept alive by the fixture) and added to the layer.
    GameLevel* makeBoard(const LEVEL_DESC& layout) {
        desc = layout;
        GameLevel* b = GameLevel::create();
        EXPECT_NE(b, nullptr);
        b->setLayout(&desc);
        layer->addChild(b, 2);
        board = b;
        return b;
    }

    // Steps frames until the player's turn, at most `limit` seconds; returns whether it came.
    bool waitForPlayerTurn(double limit = 10.0) {
        for (int f = 0; f < static_cast<int>(limit * 60) && !stats().isPlayerTurn(); ++f) frames(1);
        return stats().isPlayerTurn();
    }

    // The right tap(s) on the node at the board's index, then the board's step.
    void tapCurrentNode() {
        const PATH_NODE& node = board->getPath().at(static_cast<size_t>(board->getPathIndex()));
        ASSERT_TRUE(board->checkTile(node.tile));
        if (node.secondTile) {
            ASSERT_TRUE(board->checkTile(node.secondTile));
        }
        board->nextTileInPath(true);
    }

    // Repeats every revealed node, as a player who never errs.
    void repeatRevealed() {
        ASSERT_TRUE(stats().isPlayerTurn());
        int revealed = board->getRevealedSteps();
        for (int i = 0; i < revealed; ++i) tapCurrentNode();
    }

    // One game's turn from the start of the revealed nodes to the player's turn.
    void gameTurn() {
        ASSERT_FALSE(stats().isPlayerTurn());
        board->clearClickedTiles();
        board->nextTileInPath(false);
        ASSERT_TRUE(waitForPlayerTurn());
    }

    static std::string cellOf(const RV_Tile* tile) {
        return std::to_string(tile->cellCol) + " " + std::to_string(tile->cellRow);
    }

    LEVEL_DESC desc;
    GameLevel* board = nullptr;
};

// Nine path cells: rows 0-6 of column 0 and rows 5-6 of column 5; nothing else.
inline LEVEL_DESC nineCells(int interactive, int doubletaps) {
    return makeLevel({"#......", "#......", "#......", "#......", "#......", "#....#.", "#....#.", "......."},
                     interactive, doubletaps);
}

}  // namespace boardtest
