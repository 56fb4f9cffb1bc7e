/*
 * Checks the two pedestal idols from both ends: taps on the idols, to see when a power may be
 * used, and direct calls on the layer, to see what the power does. Results are read from the idol
 * flags, the input lock, the path position and the trace lines. Most tests first wait for the
 * player's turn, because the powers are refused while the game shows the path. Trace lines are
 * cleared just before the step under test so that earlier glows do not count.
 */
#include <gtest/gtest.h>

#include "CustomEvents.h"
#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "PlayerStats.h"
#include "TurnCue.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// The powers the Bat and the Eagle give in play, and what guards them.
class GameLayerIdolTest : public GameFixture {
  protected:
    // A finger on the centre of the idol on a pedestal.
    void click(int tag) {
        // The idol's position is in its parent's coordinates, so the parent converts it to the
        // world point that a touch needs. Down and up both go out before the frame runs.
        rv::Node* idol = layer->getChildByTag(tag);
        ASSERT_NE(idol, nullptr);
        touchBegin({idol->getParent()->convertToWorldSpace(idol->getPosition())});
        touchEnd();
        frame();
    }
    // Has to come before startGame, which puts the idol on its pedestal and sets active from this
    // flag, and after any resetWorld, which clears it.
    void arm(int id) { stats()->idols[size_t(id)].activeAtPlayStart = true; }
    // Recognises a pedestal by its sprite frame, compared by pointer, among the layer's direct
    // children. If the frame is not in the cache the count is 0, and sprites without a frame are
    // not matched by mistake.
    int pedestals() {
        rv::SpriteFrame* frame =
            rv::SpriteFrameCache::getInstance()->getSpriteFrameByName("pedestal_tall.png");
        int n = 0;
        for (rv::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<rv::Sprite*>(child);
            if (sprite && frame && sprite->getSpriteFrame() == frame) ++n;
        }
        return n;
    }
};

TEST_F(GameLayerIdolTest, PedestalsAlwaysIdolsOnlyWhenArmedAtPlayStart) {
    struct Case {
        bool bat, eagle;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.bat) + std::to_string(c.eagle));
        resetWorld();
        stats()->idols[1].activeAtPlayStart = c.bat;
        stats()->idols[4].activeAtPlayStart = c.eagle;
        ASSERT_NE(startGame(), nullptr);
        // Both pedestals stand there even in the first case, where neither idol is armed.
        EXPECT_EQ(pedestals(), 2);
        EXPECT_EQ(layer->getChildByTag(GameLayer::kBatIdolTag) != nullptr, c.bat);
        EXPECT_EQ(layer->getChildByTag(GameLayer::kEagleIdolTag) != nullptr, c.eagle);
        // Shown idols are owned and switched on for the board.
        EXPECT_EQ(stats()->idols[1].active, c.bat);
        EXPECT_EQ(stats()->idols[4].active, c.eagle);
    }
}

TEST_F(GameLayerIdolTest, BatClickWorksOnceAndOnlyInThePlayersTurn) {
    arm(1);
    ASSERT_NE(startGame(), nullptr);
    // The path starts to show after a delay of 3 s, so at 3.1 s the board is running but it is
    // still the game's turn.
    runFor(3.1);
    ASSERT_FALSE(stats()->isPlayerTurn());
    traceLines.clear();
    click(GameLayer::kBatIdolTag);
    EXPECT_TRUE(stats()->idols[1].active);  // the game's turn: nothing happens
    EXPECT_TRUE(traced("glow").empty());

    ASSERT_TRUE(untilPlayerTurn());
    traceLines.clear();
    click(GameLayer::kBatIdolTag);
    EXPECT_FALSE(stats()->idols[1].active);
    EXPECT_EQ(traced("glow").size(), 1u);

    traceLines.clear();
    click(GameLayer::kBatIdolTag);  // used up for this board
    EXPECT_TRUE(traced("glow").empty());
}

TEST_F(GameLayerIdolTest, EagleClickWorksOnceAndOnlyInThePlayersTurn) {
    arm(4);
    ASSERT_NE(startGame(), nullptr);
    runFor(3.1);
    click(GameLayer::kEagleIdolTag);
    EXPECT_TRUE(stats()->idols[4].active);
    // The lock is off here although the game is showing the path, so the lock checked further down
    // comes from the Eagle's power and not from the turn.
    EXPECT_FALSE(layer->isInputLocked());

    ASSERT_TRUE(untilPlayerTurn());
    click(GameLayer::kEagleIdolTag);
    EXPECT_FALSE(stats()->idols[4].active);
    EXPECT_TRUE(layer->isInputLocked());
    // Wait for the replay to end first: while the lock is still on, the last check could not tell
    // a refused second click from the first one's lock.
    ASSERT_TRUE(runUntil([&] { return !layer->isInputLocked(); }, 2.0));

    click(GameLayer::kEagleIdolTag);  // used up
    EXPECT_FALSE(layer->isInputLocked());
}

// The idols on the pedestals hint that they can be tapped: a slow glint, only while a tap on
// them would use their power.
TEST_F(GameLayerIdolTest, APedestalIdolGlintsOnlyWhileItsPowerCanBeUsed) {
    arm(1);
    arm(4);
    ASSERT_NE(startGame(), nullptr);
    // Looks the glint up again on each call, as a child of the idol, so the checks see its current
    // state.
    auto glint = [this](int tag) {
        return layer->getChildByTag(tag)->getChildByTag(GameLayer::kIdolGlintTag);
    };
    ASSERT_NE(glint(GameLayer::kBatIdolTag), nullptr);
    ASSERT_NE(glint(GameLayer::kEagleIdolTag), nullptr);
    runFor(3.1);  // the game shows the path
    EXPECT_FALSE(glint(GameLayer::kBatIdolTag)->isVisible());
    EXPECT_FALSE(glint(GameLayer::kEagleIdolTag)->isVisible());

    ASSERT_TRUE(untilPlayerTurn());
    EXPECT_TRUE(glint(GameLayer::kBatIdolTag)->isVisible());
    EXPECT_TRUE(glint(GameLayer::kEagleIdolTag)->isVisible());
    // It glints, and not all the time: a slow twinkle.
    int lit = 0, frames = 0;
    // Counts bright frames over 4 s, which is 240 frames: at least one has to be brighter than
    // half opacity, but fewer than 80.
    for (; frames < 4 * 60; ++frames) {
        frame();
        if (glint(GameLayer::kBatIdolTag)->getOpacity() > 128) ++lit;
    }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, frames / 3);

    click(GameLayer::kBatIdolTag);  // used up for this board
    EXPECT_FALSE(glint(GameLayer::kBatIdolTag)->isVisible());
    EXPECT_TRUE(glint(GameLayer::kEagleIdolTag)->isVisible());
    // One wrong tap does not end the game, so the turn comes back. The unused Eagle then glints
    // again, while the used Bat stays dark.
    press(tileNotInNode(pathIndex()));  // a wrong tap: the game's turn
    frame();
    EXPECT_FALSE(glint(GameLayer::kEagleIdolTag)->isVisible());
    ASSERT_TRUE(untilPlayerTurn());
    EXPECT_TRUE(glint(GameLayer::kEagleIdolTag)->isVisible());
    EXPECT_FALSE(glint(GameLayer::kBatIdolTag)->isVisible());
}

TEST_F(GameLayerIdolTest, BatPowerLightsTheCurrentNodeWithoutMovingOn) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    traceLines.clear();
    // Calling the layer directly tests the power without an armed idol or a click.
    layer->playNextTileInSequence();
    const auto glows = traced("glow");
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_NE(glows[0].find("full"), std::string::npos);  // the full glow, in the player's turn
    EXPECT_EQ(pathIndex(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_TAP);
}

TEST_F(GameLayerIdolTest, EaglePowerLocksTapsUntilTheReplayFromTheCurrentNodeIsDone) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    traceLines.clear();
    layer->playSequenceFromCurrentPlace();
    EXPECT_TRUE(layer->isInputLocked());
    // The press is made during the lock and the queue is read before any frame runs, so an empty
    // queue means the tap was refused and not already handled.
    press(nodeTile(0));
    EXPECT_TRUE(layer->getClickQueue().empty());
    // The player watches the replay, in the player's own turn.
    EXPECT_TRUE(stats()->isPlayerTurn());
    EXPECT_FALSE(layer->getTurnCue()->saysPlayerTurn());
    ASSERT_EQ(traced("cue").size(), 1u);
    EXPECT_NE(traced("cue")[0].find("cue watch"), std::string::npos);
    ASSERT_TRUE(runUntil([&] { return !traced("event EAGLE_IDOL_DONE").empty(); }, 2.0));
    EXPECT_FALSE(layer->isInputLocked());
    EXPECT_TRUE(layer->getTurnCue()->saysPlayerTurn());
    EXPECT_EQ(traced("cue").size(), 2u);
    EXPECT_NE(traced("cue").back().find("cue turn"), std::string::npos);
    // Only the first node is revealed at this point, so a replay from the current place is a
    // single glow.
    EXPECT_EQ(traced("glow").size(), 1u);
    press(nodeTile(0));
    // The same press as before now lands in the queue, which shows that the lock was what stopped
    // it.
    EXPECT_EQ(layer->getClickQueue().size(), 1u);
}

TEST_F(GameLayerIdolTest, EagleDuringAPairLetsThePairTimeOut) {
    TestLevel pairs;
    // Four stones with two doubletaps make the first node a pair, so a single tap on it leaves the
    // layer waiting for the second.
    pairs.interactive = 4;
    pairs.doubletaps = 2;
    pairs.rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,0,0,1,0,0,0", "0,0,0,0,0,0,0",
                  "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    useLevel(pairs);
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    frame();
    ASSERT_EQ(layer->getGameState(), GameLayer::AWAIT_SECOND_OF_PAIR);
    layer->playSequenceFromCurrentPlace();
    press(nodeTile(0, true));  // dropped: taps are locked
    // 0.8 s is 48 frames, past the pair window of 750 ms or 45 frames. The one crack shows that
    // the replay's lock does not stop the window and that the dropped tap did not complete the
    // pair.
    runFor(0.8);
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 1);
}

TEST_F(GameLayerIdolTest, IdolClicksFromElsewhereHaveNoPower) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    traceLines.clear();
    // A sprite that is not on this layer's pedestals, and an event without an idol.
    rv::Sprite* stranger = rv::Sprite::create();
    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    // Sent in the player's turn with the input unlocked, so neither of those can be why the events
    // have no effect. The handler also has to cope with a null idol.
    events->dispatchCustomEvent(CustomEvents::kIdolClicked, stranger);
    events->dispatchCustomEvent(CustomEvents::kIdolClicked, nullptr);
    EXPECT_TRUE(traced("glow").empty());
    EXPECT_FALSE(layer->isInputLocked());
}

}  // namespace
