#include <gtest/gtest.h>

#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace {

// The powers the Bat and the Eagle give in play, and what guards them.
class GameLayerIdolTest : public GameFixture {
protected:
    PlayerStats* stats() { return GameLayer::GetPlayerStats(); }
    void press(RV_Tile* tile) {
        touchBegin({centreOf(tile)});
        touchEnd();
    }
};

TEST_F(GameLayerIdolTest, BatPowerLightsTheCurrentNodeWithoutMovingOn) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    traceLines.clear();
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
    press(nodeTile(0));
    EXPECT_TRUE(layer->getClickQueue().empty());
    ASSERT_TRUE(runUntil([&] { return !traced("event EAGLE_IDOL_DONE").empty(); }, 2.0));
    EXPECT_FALSE(layer->isInputLocked());
    EXPECT_EQ(traced("glow").size(), 1u);
    press(nodeTile(0));
    EXPECT_EQ(layer->getClickQueue().size(), 1u);
}

TEST_F(GameLayerIdolTest, EagleDuringAPairLetsThePairTimeOut) {
    TestLevel pairs;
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
    events->dispatchCustomEvent("IDOL_CLICKED", stranger);
    events->dispatchCustomEvent("IDOL_CLICKED", nullptr);
    EXPECT_TRUE(traced("glow").empty());
    EXPECT_FALSE(layer->isInputLocked());
}

}  // namespace
