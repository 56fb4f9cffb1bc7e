#include <gtest/gtest.h>

#include <cstdlib>

#include "CustomEvents.h"
#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "Pat.h"
#include "PlayerStats.h"
#include "TurnCue.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"

namespace {

double stamp(const std::string& line) { return std::strtod(line.c_str(), nullptr); }

constexpr double kSlack = 2.0 / 60.0;

class GameLayerTurnTest : public GameFixture {};

TEST_F(GameLayerTurnTest, PathStartsThreeSecondsAfterEntryAndReplaysAfterTheHandOver) {
    ASSERT_NE(startGame(), nullptr);
    EXPECT_EQ(layer->getGameState(), GameLayer::STARTING);
    frame();
    EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);

    ASSERT_TRUE(untilPlayerTurn());
    auto glows = traced("glow");
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_NEAR(stamp(glows[0]), 3.0, kSlack);
    // The board hands over 0.5 s after the last shown node.
    EXPECT_NEAR(now(), 3.5, kSlack);
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_TAP);

    press(nodeTile(0));
    const double tapped = now();
    frame();
    // Node 0 repeated: one more node revealed and the turn goes back to the game.
    EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);
    EXPECT_FALSE(stats()->isPlayerTurn());

    traceLines.clear();
    ASSERT_TRUE(untilPlayerTurn());
    glows = traced("glow");
    // 0.5 s to clear the marks, 0.6 s more to start, then one node every 0.5 s.
    ASSERT_EQ(glows.size(), 2u);
    EXPECT_NEAR(stamp(glows[0]) - tapped, 1.1, kSlack);
    EXPECT_NEAR(stamp(glows[1]) - tapped, 1.6, kSlack);
    EXPECT_NEAR(now() - tapped, 2.1, kSlack);
}

// A play of a board with pairs, a wrong tap and a late second tap, frame by frame: after every
// frame the cue says whose turn it is, and it is traced on exactly the frames the turn passed.
TEST_F(GameLayerTurnTest, TheCueChangesOnTheFrameTheTurnChanges) {
    TestLevel level = twoPairs();
    level.interactive = 6;  // two pairs and two single nodes
    level.rows[2] = "0,1,0,1,0,1,0";
    useLevel(level);
    ASSERT_NE(startGame(), nullptr);
    TurnCue* cue = layer->getTurnCue();
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(traced("cue"), std::vector<std::string>{"0.000 cue watch"});  // in view from the start
    EXPECT_TRUE(cue->isShown());

    // The player's moves, by tap of the turn: right, right, a wrong tile, right, a pair's second
    // tile left out, then right to the end.
    int turnTaps = 0, turns = 0, flips = 0;
    double turnSince = now();
    bool secondDue = false;
    while (traced("event PATH_COMPLETE").empty()) {
        ASSERT_LT(now(), 120.0) << "the board was never completed";
        const bool before = stats()->isPlayerTurn();
        const size_t cueLines = traced("cue").size();
        const int state = layer->getGameState();
        const bool waiting = state == GameLayer::AWAIT_TAP || state == GameLayer::AWAIT_FIRST_OF_PAIR;
        if (before && waiting && now() - turnSince > 0.3) {
            ++turnTaps;
            const bool wrong = turns == 1 && turnTaps == 1;
            press(wrong ? tileNotInNode(pathIndex()) : nodeTile(pathIndex()));
            if (!wrong && state == GameLayer::AWAIT_FIRST_OF_PAIR) secondDue = turns != 3;
            turnSince = now();
        } else if (secondDue && state == GameLayer::AWAIT_SECOND_OF_PAIR && now() - turnSince > 0.1) {
            press(nodeTile(pathIndex(), true));
            secondDue = false;
        }
        frame();
        const bool after = stats()->isPlayerTurn();
        if (after != before) {
            ++flips;
            turnSince = now();
            if (!after) {
                ++turns;
                turnTaps = 0;
            }
        }
        if (!cue->isShown()) continue;
        ASSERT_EQ(cue->saysPlayerTurn(), after) << "at " << now();
        EXPECT_EQ(cue->getWord()->getString(), after ? TurnCue::kTurnWord : TurnCue::kWatchWord);
        ASSERT_EQ(traced("cue").size() - cueLines, after != before ? 1u : 0u) << "at " << now();
        if (after != before) {
            const std::string line = traced("cue").back();
            EXPECT_EQ(line.substr(line.find(' ') + 1), after ? "cue turn" : "cue watch");
        }
    }
    EXPECT_GE(flips, 10);
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 2);  // the wrong tile and the pair left half done
    // The play on the board is over: the cue goes, and says nothing more.
    EXPECT_FALSE(cue->isShown());
    EXPECT_FALSE(cue->isVisible());
    const size_t cueLines = traced("cue").size();
    runFor(5.0);
    EXPECT_EQ(traced("cue").size(), cueLines);
}

TEST_F(GameLayerTurnTest, StateChangesAreTraced) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    const auto states = traced("state");
    ASSERT_GE(states.size(), 2u);
    EXPECT_NE(states[states.size() - 2].find("state 5 SHOWING_PATH"), std::string::npos);
    EXPECT_NE(states.back().find("state 2 AWAIT_TAP"), std::string::npos);
}

TEST_F(GameLayerTurnTest, OnlyTheOldestOfSeveralTapsInAFrameIsJudged) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    frame();
    ASSERT_TRUE(untilPlayerTurn());  // two nodes revealed now

    // The right tile, then the next node's tile in the same frame: the second is dropped even
    // though it would be right on the next tick.
    press(nodeTile(0));
    press(nodeTile(1));
    EXPECT_EQ(layer->getClickQueue().size(), 2u);
    frame();
    EXPECT_TRUE(layer->getClickQueue().empty());
    EXPECT_EQ(pathIndex(), 1);
    runFor(1.0);
    EXPECT_EQ(pathIndex(), 1);
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_TAP);

    // A right tap followed by a wrong one in the same frame: no strike.
    press(nodeTile(1));
    press(nodeTile(0));
    frame();
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
}

TEST_F(GameLayerTurnTest, BothTilesOfAPairInOneFrameAreJudgedOnTwoTicks) {
    useLevel(twoPairs());
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    ASSERT_EQ(layer->getGameState(), GameLayer::AWAIT_FIRST_OF_PAIR);

    press(nodeTile(0, true));
    press(nodeTile(0));
    frame();
    // The first is accepted; the second waits for the next tick as the other tile of the pair.
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_SECOND_OF_PAIR);
    EXPECT_EQ(layer->getClickQueue().size(), 1u);
    frame();
    EXPECT_TRUE(layer->getClickQueue().empty());
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);  // the pair was all that was revealed
}

TEST_F(GameLayerTurnTest, OneTileOfAPairTappedTwiceInAFrameDoesNotPassThePair) {
    useLevel(twoPairs());
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    press(nodeTile(0));
    frame();
    frame();
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_SECOND_OF_PAIR);
    EXPECT_TRUE(layer->getClickQueue().empty());
    // The other tile still passes in time; without it the pair times out.
    press(nodeTile(0, true));
    frame();
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
    EXPECT_EQ(pathIndex(), 0);  // the pair was the only revealed node: back to the game's turn
    EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);
}

TEST_F(GameLayerTurnTest, APressLightsTheTileHalfWayAndHoldsIt) {
    TestLevel four;
    four.interactive = 4;
    four.rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,0,0,1,0,0,0", "0,0,0,0,0,0,0",
                 "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    useLevel(four);
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    frame();
    ASSERT_TRUE(untilPlayerTurn());
    RV_Tile* tile = nodeTile(0);
    press(tile);  // right, and the turn stays with the player for node 1
    runFor(0.3);
    ASSERT_GE(tile->glowFrames.size(), 4u);
    EXPECT_EQ(tile->getSpriteFrame(), tile->glowFrames[3].get());
}

TEST_F(GameLayerTurnTest, SecondTapOfAPairMustComeWithinLessThan750ms) {
    struct Case {
        int gapMs;
        bool cracks;
    };
    for (const Case& c : {Case{749, false}, Case{750, true}, Case{200, false}}) {
        SCOPED_TRACE(c.gapMs);
        resetWorld();
        useLevel(twoPairs());
        ASSERT_NE(startGame(), nullptr);
        ASSERT_TRUE(untilPlayerTurn());

        press(nodeTile(0));
        frame();
        ASSERT_EQ(layer->getGameState(), GameLayer::AWAIT_SECOND_OF_PAIR);
        // The first tap was stamped one frame ago; bring the clock to exactly gapMs after it.
        frame(float(c.gapMs / 1000.0 - kFrame));
        EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
        RV_Tile* second = nodeTile(0, true);
        press(second);
        frame();
        EXPECT_EQ(layer->getBoard()->getCrackLevel(), c.cracks ? 1 : 0);
        if (c.cracks) {
            // Late though right: the board had already marked it pressed.
            EXPECT_TRUE(second->pushedIn());
            EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);
            EXPECT_FALSE(stats()->isPlayerTurn());
        }
    }
}

TEST_F(GameLayerTurnTest, MissingSecondTapTimesOutOnlyOnceMoreThan750msHavePassed) {
    useLevel(twoPairs());
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    // 45 frames after the tap is exactly 750 ms: still waiting.
    for (int i = 0; i < 45; ++i) frame();
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_SECOND_OF_PAIR);
    frame();
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 1);
    EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);
}

TEST_F(GameLayerTurnTest, WrongSecondTileWithinTheWindowCracks) {
    useLevel(twoPairs());
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    frame();
    press(nodeTile(1));
    frame();
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 1);
}

TEST_F(GameLayerTurnTest, TapsQueuedInTheGamesTurnAreDropped) {
    ASSERT_NE(startGame(), nullptr);
    runFor(3.1);
    ASSERT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);
    // A finger in the game's turn: the tiles ignore it.
    press(nodeTile(0));
    EXPECT_TRUE(layer->getClickQueue().empty());
    // A tap that reached the layer anyway waits in the queue and is thrown away when the turn
    // passes to the player.
    rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::kTileSelected,
                                                                           nodeTile(0));
    EXPECT_EQ(layer->getClickQueue().size(), 1u);
    ASSERT_TRUE(untilPlayerTurn());
    EXPECT_TRUE(layer->getClickQueue().empty());
    runFor(0.5);
    EXPECT_EQ(pathIndex(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_TAP);
}

TEST_F(GameLayerTurnTest, LockedInputAndEmptyEventsQueueNothing) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    events->dispatchCustomEvent(CustomEvents::kTileSelected, nullptr);
    EXPECT_TRUE(layer->getClickQueue().empty());
    events->dispatchCustomEvent(CustomEvents::kEagleIdolDone);
    EXPECT_FALSE(layer->isInputLocked());
}

TEST_F(GameLayerTurnTest, CompletedPathLocksInputAndRunsTheCharacterToTheChest) {
    TestLevel one;
    one.interactive = 1;
    useLevel(one);
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    frame();
    ASSERT_EQ(traced("event PATH_COMPLETE").size(), 1u);
    EXPECT_TRUE(layer->isInputLocked());
    // The completing tap's nextTile() sets the state after the handler ran.
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_TAP);
    const auto states = traced("state");
    EXPECT_NE(states[states.size() - 2].find("8 BOARD_COMPLETE"), std::string::npos);

    press(nodeTile(0));
    EXPECT_TRUE(layer->getClickQueue().empty());
    runFor(1.0);
    ASSERT_NE(layer->getPat(), nullptr);
    EXPECT_EQ(layer->getPat()->getState(), PAT_RUNNING);
}

TEST_F(GameLayerTurnTest, APathWithoutPairsNeverWaitsForASecondTap) {
    ASSERT_NE(startGame(), nullptr);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(untilPlayerTurn());
        for (int i = 0; i <= round; ++i) {
            press(nodeTile(i));
            frame();
        }
    }
    EXPECT_EQ(traced("event PATH_COMPLETE").size(), 1u);
    for (const std::string& line : traced("state")) {
        EXPECT_EQ(line.find("AWAIT_FIRST_OF_PAIR"), std::string::npos);
        EXPECT_EQ(line.find("AWAIT_SECOND_OF_PAIR"), std::string::npos);
    }
}

}  // namespace
