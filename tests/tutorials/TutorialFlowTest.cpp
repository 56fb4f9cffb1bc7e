// The lessons inside the game scene: which lesson a board shows from a fresh save, once each, and
// how the path follows a lesson.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameLayer.h"
#include "PlayerStats.h"
#include "TapTutorial.h"
#include "TutorialCoinClick.h"
#include "TutorialDoubleClick.h"
#include "TutorialSingleClick.h"
#include "engine/director/Director.h"

namespace {

TestLevel plainBoard() { return TestLevel{}; }

TestLevel pairBoard() {
    TestLevel level;
    level.interactive = 4;
    level.doubletaps = 1;
    level.rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,0,0,1,0,0,0", "0,0,0,0,0,0,0",
                  "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    return level;
}

TestLevel coinBoard() {
    TestLevel level;
    level.perfecttreasures = 1;
    level.piece1 = 2;
    level.coins = {"0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,1,0,0,0,0", "0,0,0,0,0,0,0",
                   "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    return level;
}

TestLevel pairAndCoinBoard() {
    TestLevel level = pairBoard();
    level.perfecttreasures = 1;
    level.piece1 = 2;
    level.coins = coinBoard().coins;
    return level;
}

enum class Shown { None, Single, Double, Coin };

const char* nameOf(Shown s) {
    switch (s) {
        case Shown::None:
            return "none";
        case Shown::Single:
            return "TutorialSingleClick";
        case Shown::Double:
            return "TutorialDoubleClick";
        case Shown::Coin:
            return "TutorialCoinClick";
    }
    return "?";
}

class TutorialFlowTest : public GameFixture {
  protected:
    void freshSave() {
        stats()->tutorialsActive(true);
        stats()->showSingleClickTutorial(true);
        stats()->showDoubleClickTutorial(true);
        stats()->showCoinClickTutorial(true);
    }

    // A new game scene on `level`, as the next board does; the player stats carry over.
    void nextBoard(const TestLevel& level) {
        rv::Director::getInstance()->reset();
        setVisibleWidth(768.f);
        useLevel(level);
        stats()->isPlayerTurn(false);
        traceLines.clear();
        layer = nullptr;
        ASSERT_NE(startGame(), nullptr);
    }

    // Plays the board's start: the lesson it shows (if any) to its end, then the path's start.
    // Checks the timing of both; returns the lesson that was shown.
    Shown playStart() {
        frame();
        rv::Node* child = layer->getChildByTag(GameLayer::kTutorialTag);
        Shown shown = Shown::None;
        if (dynamic_cast<TutorialSingleClick*>(child)) shown = Shown::Single;
        if (dynamic_cast<TutorialDoubleClick*>(child)) shown = Shown::Double;
        if (dynamic_cast<TutorialCoinClick*>(child)) shown = Shown::Coin;
        double over = now();
        if (shown != Shown::None) {
            EXPECT_EQ(child->getLocalZOrder(), 18);
            const double entered = now();
            EXPECT_TRUE(runUntil([&] { return !traced("event TUT_OVER").empty(); }, 9.0));
            over = now();
            EXPECT_NEAR(over - entered, 7.9, 1e-3);
            EXPECT_EQ(layer->getChildByTag(GameLayer::kTutorialTag), nullptr);  // removed on "TUT_OVER"
            EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);  // STARTING, then its first tick
        }
        // The path's first step lights 3.0 s after the lesson ended (or after entry).
        const size_t glowsBefore = traced("glow").size();
        EXPECT_TRUE(runUntil([&] { return traced("glow").size() > glowsBefore; }, 4.0));
        EXPECT_NEAR(now() - over, 3.0, 1.5 / 60.0);
        return shown;
    }
};

TEST_F(TutorialFlowTest, AFreshSaveShowsEachLessonOnceOnTheFirstBoardItFits) {
    struct Board {
        TestLevel level;
        Shown expected;
        bool activeAfter;
    };
    struct Play {
        const char* name;
        std::vector<Board> boards;
        bool doubleStillDue;
    };
    // The single-tap lesson comes first whatever the board; the double and coin lessons on the
    // first boards with pairs and with coins. The coin lesson ends the tutorials, so a board with
    // coins before any pair leaves the double-tap lesson unseen (the level data never does that).
    const std::vector<Play> plays = {
        {"pairs first",
         {{pairAndCoinBoard(), Shown::Single, true},
          {plainBoard(), Shown::None, true},
          {pairBoard(), Shown::Double, true},
          {pairBoard(), Shown::None, true},
          {coinBoard(), Shown::Coin, false},
          {pairAndCoinBoard(), Shown::None, false}},
         false},
        {"a board with both",
         {{plainBoard(), Shown::Single, true},
          {pairAndCoinBoard(), Shown::Double, true},
          {pairAndCoinBoard(), Shown::Coin, false}},
         false},
        {"coins first",
         {{plainBoard(), Shown::Single, true},
          {coinBoard(), Shown::Coin, false},
          {pairAndCoinBoard(), Shown::None, false},
          {pairBoard(), Shown::None, false}},
         true},
    };
    for (const Play& play : plays) {
        freshSave();
        for (size_t b = 0; b < play.boards.size(); ++b) {
            SCOPED_TRACE(std::string(play.name) + " board " + std::to_string(b));
            nextBoard(play.boards[b].level);
            EXPECT_STREQ(nameOf(playStart()), nameOf(play.boards[b].expected));
            EXPECT_EQ(stats()->tutorialsActive(), play.boards[b].activeAfter);
        }
        SCOPED_TRACE(play.name);
        EXPECT_FALSE(stats()->showSingleClickTutorial());
        EXPECT_EQ(stats()->showDoubleClickTutorial(), play.doubleStillDue);
        EXPECT_FALSE(stats()->showCoinClickTutorial());
    }
}

TEST_F(TutorialFlowTest, TheGatorHidesPairsSoTheDoubleLessonWaitsForABoardWithPairs) {
    freshSave();
    stats()->showSingleClickTutorial(false);
    stats()->idols[6].active = true;  // Gator: no double nodes
    nextBoard(pairBoard());
    EXPECT_STREQ(nameOf(playStart()), nameOf(Shown::None));
    EXPECT_TRUE(stats()->showDoubleClickTutorial());
    stats()->idols[6].active = false;
    nextBoard(pairBoard());
    EXPECT_STREQ(nameOf(playStart()), nameOf(Shown::Double));
}

TEST_F(TutorialFlowTest, TheLessonsTilesDoNotReachTheGameWhileTheLessonRuns) {
    freshSave();
    nextBoard(plainBoard());
    frame();
    auto* lesson = dynamic_cast<TapTutorial*>(layer->getChildByTag(GameLayer::kTutorialTag));
    ASSERT_NE(lesson, nullptr);
    runFor(4.0);
    RV_Tile* tile = lesson->clickTile(0);
    ASSERT_NE(tile, nullptr);
    tap({centreOf(tile)});
    runFor(1.0);
    EXPECT_TRUE(traced("event TILE_SELECTED").empty());
    EXPECT_EQ(layer->getGameState(), GameLayer::TUTORIAL_SINGLE);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), 0);
}

}  // namespace
