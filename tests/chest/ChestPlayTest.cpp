// A play through the touch input only: three boards in a row, each chest paying what it drew,
// then a lost board with Replay, and a lost board with Home.
#include <gtest/gtest.h>

#include <string>

#include "ChestFixture.h"
#include "GameLayer.h"
#include "MainMenu.h"
#include "PlayerStats.h"
#include "TutorialIdolPurchase.h"
#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"

namespace {

class ChestPlayTest : public ChestFixture {
  protected:
    rv::Node* runningLayer() const {
        rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    // Time stamps of the trace's "scene GameLayer" lines.
    std::vector<double> sceneTimes() const {
        std::vector<double> out;
        for (const std::string& line : traced("scene GameLayer")) out.push_back(std::stod(line));
        return out;
    }
    // Completes the running board and follows the chest to the next board; returns the gold the
    // chest drew.
    int playBoardToTheNext() {
        EXPECT_TRUE(completeBoard());
        EXPECT_TRUE(layer->isInputLocked());
        const size_t scenes = traced("scene GameLayer").size();
        EXPECT_TRUE(runUntil([&] { return layer->getTreasure() != nullptr; }, 3.0));
        const int drawn = layer->CoinsToAdd();
        EXPECT_TRUE(runUntil(
            [&] { return traced("scene GameLayer").size() > scenes || layer->getChildByTag(129) != nullptr; },
            8.0));
        // The old layer is gone once the next board's scene runs.
        auto* notice = traced("scene GameLayer").size() > scenes
                           ? nullptr
                           : dynamic_cast<TutorialIdolPurchase*>(layer->getChildByTag(129));
        if (notice) {
            EXPECT_TRUE(runUntil([&] { return notice->getCloseButton() != nullptr; }, 2.0));
            pressNode(notice->getCloseButton());
            EXPECT_TRUE(runUntil([&] { return traced("scene GameLayer").size() > scenes; }, 2.0));
        }
        layer = dynamic_cast<GameLayer*>(runningLayer());
        EXPECT_NE(layer, nullptr);
        return drawn;
    }
    rv::MenuItemImage* gameOverButton(int index) {
        rv::Node* menu = layer->getChildByTag(GameLayer::kGameOverMenuTag);
        return menu ? dynamic_cast<rv::MenuItemImage*>(menu->getChildren().at(size_t(index))) : nullptr;
    }
};

TEST_F(ChestPlayTest, ThreeBoardsThenReplayThenHome) {
    MainMenu::_introVideoHasPlayed = true;
    ASSERT_NE(startGame(), nullptr);
    traceLines.clear();

    int expectedGold = 0;
    for (int board = 1; board <= 3; ++board) {
        SCOPED_TRACE(board);
        expectedGold += playBoardToTheNext();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(stats()->levelsCompletedThisPlay(), board);
        EXPECT_EQ(stats()->numberOfCoinsCollected(), expectedGold);
        EXPECT_EQ(stats()->maxGoldEarned(), expectedGold);
    }
    const std::vector<double> slides = sceneTimes();
    ASSERT_EQ(slides.size(), 3u);
    EXPECT_EQ(traced("event PATH_COMPLETE").size(), 3u);
    EXPECT_EQ(stats()->totalLevelsCompleted(), 3);

    // A lost board: Replay starts a new play from the first board.
    ASSERT_TRUE(strikeOut());
    ASSERT_TRUE(runUntil(
        [&] { return gameOverButton(1) && gameOverButton(1)->getNumberOfRunningActions() == 0; }, 3.0));
    traceLines.clear();
    pressNode(gameOverButton(0));
    ASSERT_TRUE(runUntil([&] { return !traced("scene GameLayer").empty(); }, 2.0));
    layer = dynamic_cast<GameLayer*>(runningLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), 0);
    EXPECT_EQ(stats()->totalLevelsCompleted(), 3);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), expectedGold);

    // A lost board again: Home reaches the main menu.
    ASSERT_TRUE(strikeOut());
    ASSERT_TRUE(runUntil(
        [&] { return gameOverButton(1) && gameOverButton(1)->getNumberOfRunningActions() == 0; }, 3.0));
    pressNode(gameOverButton(1));
    ASSERT_TRUE(runUntil([&] { return !traced("scene MainMenu").empty(); }, 1.0));
    EXPECT_NE(dynamic_cast<MainMenu*>(runningLayer()), nullptr);
}

}  // namespace
