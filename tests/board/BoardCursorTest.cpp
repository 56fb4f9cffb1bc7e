// The keys' cursor on a board: where it starts, how the directions walk the hex grid without
// ever standing on a hole, when it shows, and that its tap is a touch at the cell's centre.
#include <cstdio>
#include <string>
#include <vector>

#include "BoardCursor.h"
#include "BoardDriver.h"
#include "GameTile.h"
#include "engine/events/EventKey.h"

namespace boardtest {
namespace {

class BoardCursorTest : public BoardPlayTest {
protected:
    void SetUp() override {
        BoardPlayTest::SetUp();
        auto* events = rv::Director::getInstance()->getEventDispatcher();
        events->setInputMode(rv::EventDispatcher::InputMode::POINTER);
    }
    BoardCursor* cursor() const { return board->getCursor(); }
    void key(const char* name, bool pressed, rv::EventKey::Device device = rv::EventKey::Device::KEYBOARD) {
        rv::Director::getInstance()->getEventDispatcher()->dispatchKey(device, name, pressed);
    }
    void press(const char* name, rv::EventKey::Device device = rv::EventKey::Device::KEYBOARD) {
        key(name, true, device);
        frames(1);
        key(name, false, device);
        frames(1);
    }
    std::string at() const {
        return std::to_string(cursor()->getCol()) + " " + std::to_string(cursor()->getRow());
    }
    // The cursor's cells as the trace tells them.
    std::vector<std::string> cursorLines() const {
        std::vector<std::string> out;
        for (const auto& [t, detail] : traced("cursor")) out.push_back(detail);
        return out;
    }
};

// A board with holes and a ragged edge:
//   row 0  # . # . . . .
//   row 1  # # . . # . .
//   row 2  . . . . . . #
TEST_F(BoardCursorTest, DirectionsWalkTheGridOverStonesOnly) {
    makeBoard(makeLevel({"#.#....", "##..#..", "......#", ".......", ".......", ".......", ".......", "......."},
                        6, 0));
    ASSERT_NE(cursor(), nullptr);
    const std::string start = cellOf(board->getPath().front().tile);
    EXPECT_EQ(at(), start) << "it starts on the path's first tile";
    EXPECT_FALSE(cursor()->isShown());
    EXPECT_TRUE(cursorLines().empty());

    // Walked, not placed: from wherever the path put it to the top-left stone first.
    while (cursor()->step(0, 1)) {}
    while (cursor()->step(-1, 0)) {}
    ASSERT_EQ(at(), "0 0");
    struct Step {
        int dx, dy;
        const char* cell;  // where it stands after the step
        bool moved;
    };
    const Step steps[] = {
        {1, 0, "2 0", true},    // along row 0, over the hole at column 1
        {1, 0, "2 0", false},   // nothing further right in row 0
        {0, -1, "1 1", true},   // down to the stone of row 1 nearest across (column 1, not 4)
        {1, 0, "4 1", true},    // over the holes of row 1
        {0, -1, "6 2", true},   // the one stone of row 2
        {0, -1, "3 7", true},   // past empty rows to the walkway's end at the foot of the board
        {0, -1, "3 7", false},  // nothing below: it stays
        {0, 1, "6 2", true},
        {0, 1, "4 1", true},    // up: the nearest of row 1
        {0, 1, "2 0", true},
        {-1, 0, "0 0", true},
        {-1, 0, "0 0", false},  // the board's edge
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.dx) + "," + std::to_string(s.dy));
        EXPECT_EQ(cursor()->step(s.dx, s.dy), s.moved);
        EXPECT_EQ(at(), s.cell);
    }
}

TEST_F(BoardCursorTest, AStrikeTakesTheCoinTilesStoneAway) {
    // A coin cell between two stones of row 0.
    makeBoard(makeLevel({"#c#....", ".......", ".......", ".......", ".......", ".......", ".......", "......."},
                        2, 0, 1, 2));
    frames(70);  // the coin tile has grown in
    while (cursor()->step(-1, 0)) {}
    ASSERT_EQ(at(), "0 0");
    cursor()->step(1, 0);
    EXPECT_EQ(at(), "1 0") << "a coin tile standing is a stone";
    cursor()->step(-1, 0);
    board->DropTheCoins();
    frames(40);
    cursor()->step(1, 0);
    EXPECT_EQ(at(), "2 0") << "the dropped coin left a hole";
}

TEST_F(BoardCursorTest, ItShowsWithTheKeysAndHidesOnATouchAndTheFirstKeyOnlyBringsItBack) {
    makeBoard(makeLevel({"###....", ".......", ".......", ".......", ".......", ".......", ".......", "......."},
                        3, 0));
    while (cursor()->step(-1, 0)) {}
    const std::string start = at();
    trace.clear();
    press("Right");
    EXPECT_TRUE(cursor()->isShown());
    EXPECT_EQ(at(), start) << "the first key only shows it";
    press("Right");
    EXPECT_EQ(at(), "1 0");
    press("dpright", rv::EventKey::Device::PAD);
    EXPECT_EQ(at(), "2 0");
    EXPECT_EQ(cursorLines(), (std::vector<std::string>{start, "1 0", "2 0"}));

    auto* events = rv::Director::getInstance()->getEventDispatcher();
    events->dispatchTouches(rv::EventTouch::EventCode::BEGAN, {{0, rv::Vec2(5, 5)}});
    events->dispatchTouches(rv::EventTouch::EventCode::ENDED, {{0, rv::Vec2(5, 5)}});
    frames(1);
    EXPECT_FALSE(cursor()->isShown());
    press("Left");
    EXPECT_TRUE(cursor()->isShown());
    EXPECT_EQ(at(), "2 0") << "back where it was";

    cursor()->setEnabled(false);
    EXPECT_FALSE(cursor()->isShown());
    EXPECT_FALSE(events->dispatchKey(rv::EventKey::Device::KEYBOARD, "Left", true))
        << "disabled, it takes no keys";
    EXPECT_FALSE(events->dispatchKey(rv::EventKey::Device::KEYBOARD, "Escape", true))
        << "back is never the cursor's";
}

// Return on a cell is a touch at its centre, beginning with the press and ending with the
// release: the same "TILE_SELECTED", at the same time, as tap-cell's touch there.
TEST_F(BoardCursorTest, ReturnTapsTheCellAsATouchAtItsCentre) {
    makeBoard(nineCells(3, 0));
    board->nextTileInPath(false);
    ASSERT_TRUE(waitForPlayerTurn(5.0));
    RV_Tile* first = board->getPath().front().tile;
    ASSERT_EQ(at(), cellOf(first));
    press("Return");  // shows it
    EXPECT_TRUE(eventsNamed("TILE_SELECTED").empty());

    const rv::Vec2 centre = board->cellWorldPosition(first->cellCol, first->cellRow);
    key("Return", true);
    auto selected = eventsNamed("TILE_SELECTED");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].userData, first);
    EXPECT_EQ(selected[0].time, now()) << "the tap time is the press's";
    char began[64];
    std::snprintf(began, sizeof began, "began %d %.1f %.1f", BoardCursor::kKeyTouchId, centre.x, centre.y);
    ASSERT_FALSE(traced("touch").empty());
    EXPECT_EQ(traced("touch").back().second, began);
    key("Return", true);  // held: the keyboard's repeat taps nothing more
    EXPECT_EQ(eventsNamed("TILE_SELECTED").size(), 1u);
    frames(1);
    key("Return", false);
    const std::string ended = "ended " + std::to_string(BoardCursor::kKeyTouchId);
    EXPECT_EQ(traced("touch").back().second.rfind(ended, 0), 0u);
    EXPECT_EQ(rv::Director::getInstance()->getEventDispatcher()->getInputMode(),
              rv::EventDispatcher::InputMode::KEYS)
        << "the cursor's own touch does not hide it";
    EXPECT_TRUE(cursor()->isShown());
}

}  // namespace
}  // namespace boardtest
