#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AutoPlayer.h"
#include "FMODWrapper.h"
#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "PausePanel.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"

namespace {

class GameLayerPauseTest : public GameFixture {
  protected:
    void back() { rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(rv::Application::kBackEvent); }
    static rv::Vec2 worldCentre(rv::Node* node) {
        const rv::Size s = node->getContentSize();
        return node->convertToWorldSpace(rv::Vec2(s.width / 2.f, s.height / 2.f));
    }
    // Frames until the next "glow" line appears, at most `limit` frames; -1 if none.
    int framesToNextGlow(int limit) {
        const size_t before = traced("glow").size();
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (traced("glow").size() > before) return n;
        }
        return -1;
    }
    // The frame count from board entry to the first glow, with an optional pause of `pauseFrames`
    // opened `pauseAfter` frames after entry.
    int framesToFirstGlow(int pauseAfter, int pauseFrames) {
        resetWorld();
        EXPECT_NE(startGame(), nullptr);
        int frames = 0;
        for (; frames < pauseAfter; ++frames) frame();
        if (pauseFrames > 0) {
            layer->pauseBoard();
            EXPECT_TRUE(layer->isBoardPaused());
            for (int i = 0; i < pauseFrames; ++i) frame();
            EXPECT_TRUE(traced("glow").empty());
            layer->resumeBoard();
        }
        const int rest = framesToNextGlow(600);
        EXPECT_GT(rest, 0);
        return frames + rest;
    }
};

TEST_F(GameLayerPauseTest, ThePathStandsStillAndGoesOnFromTheFrameItStoppedOn) {
    const int plain = framesToFirstGlow(60, 0);
    // The start delay is 3 s: the first step shows 180 frames (and the first tick) after entry.
    EXPECT_NEAR(plain, 181, 1);
    for (int pauseAfter : {1, 60, 179}) {
        SCOPED_TRACE(pauseAfter);
        EXPECT_EQ(framesToFirstGlow(pauseAfter, 300), plain);
    }
}

// World rectangle of a node's content.
rv::Rect worldRect(rv::Node* node) {
    const rv::Size s = node->getContentSize();
    const rv::Vec2 a = node->convertToWorldSpace(rv::Vec2(0.f, 0.f));
    const rv::Vec2 b = node->convertToWorldSpace(rv::Vec2(s.width, s.height));
    return rv::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

TEST_F(GameLayerPauseTest, ThePauseButtonCoversNoCellAndNoPedestalIdol) {
    // The cells at the design width; the pedestals' idols also at a phone's shape (576 points).
    for (float width : {768.f, 576.f}) {
        SCOPED_TRACE(width);
        resetWorld();
        setVisibleWidth(width);
        for (int id : {PlayerStats::kBat, PlayerStats::kEagle}) {
            PlayerStats::IDOL& idol = stats()->idols[size_t(id)];
            idol.available = idol.active = idol.activeAtPlayStart = true;
        }
        ASSERT_NE(startGame(), nullptr);
        // The picture; and where it takes touches, at least a finger's 72 points each way.
        const rv::Rect button = worldRect(layer->getPauseButton());
        const rv::Rect touch = layer->getPauseButton()->getWorldRect();
        EXPECT_GE(touch.size.width, 72.f - 1e-3f);
        EXPECT_GE(touch.size.height, 72.f - 1e-3f);
        const rv::Size visible = rv::Director::getInstance()->getVisibleSize();
        const rv::Rect screen(-1e-3f, -1e-3f, visible.width + 2e-3f, visible.height + 2e-3f);
        EXPECT_TRUE(screen.containsPoint(touch.origin) && screen.containsPoint(rv::Vec2(touch.getMaxX(), touch.getMaxY())));
        for (int tag : {GameLayer::kBatIdolTag, GameLayer::kEagleIdolTag}) {
            rv::Node* idol = layer->getChildByTag(tag);
            ASSERT_NE(idol, nullptr);
            EXPECT_FALSE(touch.intersectsRect(worldRect(idol))) << "idol " << tag;
        }
        if (width != 768.f) continue;
        // The cells are flat-topped hexagons: as high as the rows' pitch, corner to corner 4/3 of
        // the columns' pitch. No corner of the button may lie inside one.
        const GameLevel* board = layer->getBoard();
        const float halfHeight = board->cellWorldPosition(0, 0).distance(board->cellWorldPosition(0, 1)) / 2.f;
        const float halfWidth = (board->cellWorldPosition(1, 0).x - board->cellWorldPosition(0, 0).x) * 2.f / 3.f;
        auto inside = [&](const rv::Vec2& c, const rv::Vec2& p) {
            const float dx = std::abs(p.x - c.x), dy = std::abs(p.y - c.y);
            return dy < halfHeight && dx < halfWidth - (halfWidth / 2.f) * (dy / halfHeight);
        };
        const rv::Vec2 corners[] = {{button.getMinX(), button.getMinY()}, {button.getMaxX(), button.getMinY()},
                                    {button.getMinX(), button.getMaxY()}, {button.getMaxX(), button.getMaxY()}};
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 7; ++col)
                for (const rv::Vec2& p : corners)
                    EXPECT_FALSE(inside(board->cellWorldPosition(col, row), p)) << "cell " << col << "," << row;
    }
}

TEST_F(GameLayerPauseTest, PauseTracesDucksTheMusicAndShowsThePanel) {
    ASSERT_NE(startGame(), nullptr);
    runFor(1.0);
    FMODWrapper* audio = FMODWrapper::getInstance();
    EXPECT_FALSE(audio->isGameMusicDucked());
    back();
    ASSERT_TRUE(layer->isBoardPaused());
    EXPECT_TRUE(audio->isGameMusicDucked());
    ASSERT_NE(layer->getPausePanel(), nullptr);
    EXPECT_EQ(layer->getChildByTag(GameLayer::kPausePanelTag), layer->getPausePanel());
    EXPECT_EQ(traced("pause on").size(), 1u);
    // Escape again is Resume.
    back();
    EXPECT_FALSE(layer->isBoardPaused());
    EXPECT_FALSE(audio->isGameMusicDucked());
    EXPECT_EQ(layer->getChildByTag(GameLayer::kPausePanelTag), nullptr);
    EXPECT_EQ(traced("pause off").size(), 1u);
}

TEST_F(GameLayerPauseTest, ThePauseButtonAndResumeAreTappable) {
    ASSERT_NE(startGame(), nullptr);
    runFor(0.5);
    rv::MenuItemImage* button = layer->getPauseButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    tap({worldCentre(button)});
    frame();
    ASSERT_TRUE(layer->isBoardPaused());
    // The button lies under the dim: a second tap on it changes nothing.
    tap({worldCentre(button)});
    frame();
    ASSERT_TRUE(layer->isBoardPaused());
    EXPECT_EQ(traced("pause on").size(), 1u);

    tap({worldCentre(layer->getPausePanel()->getResumeButton())});
    frame();
    EXPECT_FALSE(layer->isBoardPaused());
    EXPECT_EQ(traced("pause off").size(), 1u);
}

TEST_F(GameLayerPauseTest, NoTapIsJudgedAndThePairWindowStandsStill) {
    useLevel(twoPairs());
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    frame();
    ASSERT_EQ(layer->getGameState(), GameLayer::AWAIT_SECOND_OF_PAIR);
    // 30 of the 45 frames of the window gone, then a long pause.
    for (int i = 0; i < 29; ++i) frame();
    layer->pauseBoard();
    // A tap while paused reaches no tile: not queued, not judged.
    press(nodeTile(0, true));
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_TRUE(layer->getClickQueue().empty());
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::AWAIT_SECOND_OF_PAIR);
    EXPECT_FALSE(nodeTile(0, true)->pushedIn());
    layer->resumeBoard();

    // 15 frames of the window are left: the timeout fires on the 16th, as it would have unpaused.
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
    frame();
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 1);
}

TEST_F(GameLayerPauseTest, ASecondTapAfterThePauseIsTimedWithoutIt) {
    useLevel(twoPairs());
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    press(nodeTile(0));
    frame();
    layer->pauseBoard();
    runFor(10.0);
    layer->resumeBoard();
    frame();
    press(nodeTile(0, true));
    frame();
    // The pair passed: no crack, and the next step is revealed.
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
    EXPECT_EQ(layer->getBoard()->getRevealedSteps(), 2);
}

TEST_F(GameLayerPauseTest, HomeLeavesAsTheGameOverHomeDoes) {
    ASSERT_NE(startGame(), nullptr);
    stats()->levelsCompletedThisPlay(2);
    stats()->idols[PlayerStats::kBat].activeAtPlayStart = true;
    stats()->idols[PlayerStats::kBat].active = false;
    runFor(1.0);
    layer->pauseBoard();
    ASSERT_TRUE(layer->isBoardPaused());
    tap({worldCentre(layer->getPausePanel()->getHomeButton())});
    runFor(0.2);
    EXPECT_EQ(traced("event HOME_PRESSED").size(), 1u);
    EXPECT_EQ(traced("scene MainMenu").size(), 1u);
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), 0);
    EXPECT_TRUE(stats()->idols[PlayerStats::kBat].active);
    EXPECT_FALSE(FMODWrapper::getInstance()->isGameMusicDucked());
}

TEST_F(GameLayerPauseTest, TheBuiltInPlayerResumesABoardAStrayTouchPaused) {
    ASSERT_NE(startGame(), nullptr);
    AutoPlayer::Options options;
    options.quitWhenDone = false;
    AutoPlayer player(options);
    runFor(1.0);
    tap({worldCentre(layer->getPauseButton())});
    ASSERT_TRUE(layer->isBoardPaused());
    // Down on Resume in the next frame, up in the one after.
    ASSERT_TRUE(runUntil([&] { return !layer->isBoardPaused(); }, 4 * kFrame));
    EXPECT_EQ(traced("event HOME_PRESSED").size(), 0u);
    // And it plays on.
    EXPECT_TRUE(untilPlayerTurn());
}

TEST_F(GameLayerPauseTest, NoPauseOnceTheBoardIsLostOrWon) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    // Three wrong taps end the game.
    for (int strike = 0; strike < 3; ++strike) {
        ASSERT_TRUE(untilPlayerTurn());
        press(tileNotInNode(pathIndex()));
        frame();
    }
    ASSERT_EQ(traced("event GAME_OVER").size(), 1u);
    EXPECT_FALSE(layer->getPauseButton()->isVisible());
    back();
    EXPECT_FALSE(layer->isBoardPaused());
    EXPECT_TRUE(traced("pause").empty());

    resetWorld();
    ASSERT_NE(startGame(), nullptr);
    for (int i = 0; i < pathLength(); ++i) {
        ASSERT_TRUE(untilPlayerTurn());
        for (int j = 0; j <= i; ++j) {
            press(nodeTile(j));
            frame();
        }
    }
    ASSERT_EQ(traced("event PATH_COMPLETE").size(), 1u);
    back();
    EXPECT_FALSE(layer->isBoardPaused());
}

}  // namespace
