#include <gtest/gtest.h>

#include "CustomEvents.h"
#include "GameFixture.h"
#include "GameLayer.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace {

class GameLayerTutorialTest : public GameFixture {};

TEST_F(GameLayerTutorialTest, ADueTutorialClearsItsFlagOnceAndNeverBlocksThePath) {
    stats()->tutorialsActive(true);
    stats()->showSingleClickTutorial(true);
    ASSERT_NE(startGame(), nullptr);
    ASSERT_EQ(layer->getGameState(), GameLayer::TUTORIAL_SINGLE);
    frame();
    EXPECT_FALSE(stats()->showSingleClickTutorial());
    EXPECT_TRUE(stats()->tutorialsActive());  // only the coin lesson switches tutorials off
    // Whatever the lesson, the path starts with the usual 3.0 s delay once it is over.
    if (layer->getChildByTag(GameLayer::kTutorialTag)) {
        rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            CustomEvents::kTutorialOver, layer->getChildByTag(GameLayer::kTutorialTag));
    }
    const double over = now();
    ASSERT_TRUE(untilPlayerTurn());
    const auto glows = traced("glow");
    ASSERT_FALSE(glows.empty());
    EXPECT_NEAR(std::strtod(glows[0].c_str(), nullptr) - over, 3.0, 2.0 / 60.0);
}

TEST_F(GameLayerTutorialTest, TutorialOverRemovesTheLessonAndRestartsTheCountdown) {
    stats()->tutorialsActive(true);
    stats()->showSingleClickTutorial(false);
    stats()->showDoubleClickTutorial(false);
    stats()->showCoinClickTutorial(false);
    ASSERT_NE(startGame(), nullptr);
    frame();
    // A lesson in place, as the tutorial states add it.
    rv::Layer* lesson = rv::Layer::create();
    layer->addChild(lesson, 18, GameLayer::kTutorialTag);
    layer->setGameState(GameLayer::TUTORIAL_COIN);
    runFor(5.0);
    EXPECT_EQ(layer->getGameState(), GameLayer::TUTORIAL_COIN);  // a lesson never starts the path itself
    rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::kTutorialOver,
                                                                           lesson);
    EXPECT_EQ(layer->getChildByTag(GameLayer::kTutorialTag), nullptr);
    EXPECT_EQ(layer->getGameState(), GameLayer::STARTING);
}

}  // namespace
