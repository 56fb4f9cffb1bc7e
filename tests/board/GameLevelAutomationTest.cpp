// What the automation interface reads from a board: the dump's `board` object, the cell
// centres the script's tap-cell touches, and the sounds the trace reports.
#include <gtest/gtest.h>

#include <string>

#include "BoardDriver.h"
#include "SoundEvents.h"
#include "engine/base/JsonWriter.h"
#include "engine/events/EventTouch.h"

namespace {

using boardtest::BoardPlayTest;
using boardtest::makeLevel;
using boardtest::nineCells;

std::string cellJson(const RV_Tile* t) { return "[" + std::to_string(t->cellCol) + "," + std::to_string(t->cellRow) + "]"; }

TEST_F(BoardPlayTest, DumpListsCountersPathAndCoins) {
    stats().idols[6].active = false;
    makeBoard(makeLevel({"#o", "#", "#", "#", "", "", "", ""}, 4, 1, 1, 2));
    seconds(1.0);
    gameTurn();
    tapCurrentNode();  // reveals step 2 and the coin piece with it
    rv::JsonWriter json;
    board->writeJson(json);
    ASSERT_TRUE(json.isComplete());

    std::string expected = "{\"pathIndex\":0,\"revealedSteps\":2,\"crackLevel\":0,\"gameOver\":false,"
                           "\"revealedCoinPiece\":0,\"path\":[";
    for (size_t i = 0; i < board->getPath().size(); ++i) {
        const PATH_NODE& node = board->getPath()[i];
        if (i) expected += ",";
        expected += "{\"tile\":" + cellJson(node.tile) + ",\"second\":" +
                    (node.secondTile ? cellJson(node.secondTile) : std::string("null")) + "}";
    }
    expected += "],\"coins\":[{\"cell\":[1,0],\"type\":6,\"hasCoin\":true}]}";
    EXPECT_EQ(json.str(), expected);
}

TEST_F(BoardPlayTest, TapCellTouchesTheTileOfThatCell) {
    makeBoard(nineCells(9, 0));
    // Wherever the game scene puts the board, the cell centre follows it.
    board->setPosition(12, -30);
    seconds(1.0);
    stats().isPlayerTurn(true);
    auto* dispatcher = rv::Director::getInstance()->getEventDispatcher();
    for (const auto& node : board->getPath()) {
        events.clear();
        rv::Vec2 at = board->cellWorldPosition(node.tile->cellCol, node.tile->cellRow);
        dispatcher->dispatchTouches(rv::EventTouch::EventCode::BEGAN, {{0, at}});
        dispatcher->dispatchTouches(rv::EventTouch::EventCode::ENDED, {{0, at}});
        auto selected = eventsNamed("TILE_SELECTED");
        ASSERT_EQ(selected.size(), 1u) << cellOf(node.tile);
        EXPECT_EQ(selected[0].userData, node.tile);
    }
}

TEST_F(BoardPlayTest, ShownNodesPlayTheirOwnSoundsAndTheBoardItsRise) {
    makeBoard(nineCells(2, 1));
    auto soundsOf = [this](const std::string& path) {
        std::vector<double> times;
        for (const auto& [t, detail] : traced("sound"))
            if (detail == "oneshot " + path) times.push_back(t);
        return times;
    };
    EXPECT_EQ(soundsOf(soundPath(SoundEvent::BlockRise)).size(), 1u);
    seconds(1.0);
    const PATH_NODE node = board->getPath()[0];
    board->nextTileInPath(false);
    auto symbolSound = [](const RV_Tile* t) { return std::string(soundPath(symbolChime(t->tileType))); };
    auto first = soundsOf(symbolSound(node.tile));
    auto second = soundsOf(symbolSound(node.secondTile));
    // Both tiles' sounds at the moment of the show (twice when both tiles drew the same symbol).
    size_t expected = node.tile->tileType == node.secondTile->tileType ? 2u : 1u;
    ASSERT_EQ(first.size(), expected);
    ASSERT_EQ(second.size(), expected);
    EXPECT_DOUBLE_EQ(first[0], second[0]);
    board->RaiseUnusedTiles();
    EXPECT_EQ(soundsOf(soundPath(SoundEvent::BlockRise)).size(), 2u);
}

}  // namespace
