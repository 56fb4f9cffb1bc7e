// What follows the chest at 5.2 s (the idol notice, the Monkey notice or the next board), the
// Monkey's own board, and the slide to the next board.
#include <gtest/gtest.h>

#include <string>

#include "ChestFixture.h"
#include "CustomEvents.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "Pat.h"
#include "PlayerStats.h"
#include "TutorialIdolPurchase.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Opens a chest on a running board and checks, at fixed times after the opening, what the player
// sees and what the play's counters and idols hold. The stats are set first, because the opening
// already acts on them; `openChest` then starts a game, opens the treasure without playing the
// board, and notes `t0`, from which `at` counts. At 5.2 s either a notice appears, and the board
// counts once that is closed, or the board counts at once. The last test leaves the chest out and
// calls the transition directly.
class NextBoardTest : public ChestFixture {
  protected:
    void openChest() {
        ASSERT_NE(startGame(), nullptr);
        frame();
        t0 = now();
        layer->openTreasure();
    }
    // Runs only the time still missing up to `t` seconds after the opening, so calls must go
    // forward in time: at(5.2 - kFrame) followed by at(5.2) advances a single frame.
    void at(double t) { runFor(t0 + t - now()); }
    TutorialIdolPurchase* notice() const {
        return dynamic_cast<TutorialIdolPurchase*>(layer->getChildByTag(GameLayer::kNewIdolPopupTag));
    }
    // `layer` keeps pointing at the old board after a slide, so the new one is looked up in the
    // running scene; null when that scene's first child is not a GameLayer.
    GameLayer* runningGameLayer() const {
        rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<GameLayer*>(scene->getChildren().front());
    }
    // Puts today's Monkey in this board's chest.
    void monkeyBoard() { stats()->levelsCompletedThisPlay(stats()->getMonkeyLevel() - 1); }
    double t0 = 0;
};

TEST_F(NextBoardTest, MonkeyIsFoundOnItsBoardAndMultipliesFromThen) {
    monkeyBoard();
    const int played = stats()->levelsCompletedThisPlay();
    // Not zero, so an unchanged 3 later shows that nothing was paid, and below the Bat's price of
    // 10, so no affordable idol replaces the Monkey's text.
    stats()->numberOfCoinsCollected(3);
    openChest();

    const PlayerStats::IDOL& monkey = stats()->idols[kMonkey];
    EXPECT_TRUE(monkey.available);
    EXPECT_TRUE(monkey.active);
    EXPECT_TRUE(monkey.activeAtPlayStart) << "kept through resets, Replay and Home of this play";
    EXPECT_EQ(layer->CoinsToAdd(), 0);
    EXPECT_TRUE(showsFrame(layer->getTreasure(), "Idol_Monkey.png"));
    EXPECT_FLOAT_EQ(layer->getTreasure()->getScale(), 0.25f);
    EXPECT_EQ(stats()->coinValue(), 5);
    EXPECT_EQ(stats()->gemValue(), 25);

    const std::string aquire = "sound oneshot event:/SFX/HUD/RV_SFX_Aquire_Treasure";
    // Checking one frame before and then on the time itself pins the sound to 1.1 s.
    at(1.1 - kFrame);
    EXPECT_TRUE(traced(aquire).empty());
    at(1.1);
    EXPECT_EQ(traced(aquire).size(), 1u);

    // Compared as a difference, so particle systems already at this z-order do not count.
    const int sparklesBefore = particlesAtZ(11);
    at(2.2);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), 3);
    EXPECT_EQ(particlesAtZ(11) - sparklesBefore, 1)
        << "the Monkey gets the pick-up sparkle though it pays nothing";
    EXPECT_EQ(layer->getPat()->getState(), PAT_PICKUP);
    EXPECT_NEAR(layer->getTreasure()->getPositionX(), 64.f, 1e-3);
    EXPECT_NEAR(layer->getTreasure()->getPositionY(), 928.f, 1e-3);

    at(5.2 - kFrame);
    EXPECT_EQ(notice(), nullptr);
    at(5.2);
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->getLocalZOrder(), 18);
    EXPECT_TRUE(stats()->newIdolWasShown());
    // The message and button are read a second after the notice appears, because the button is not
    // there from the start.
    at(6.2);
    ASSERT_NE(notice()->getMessage(), nullptr);
    EXPECT_EQ(notice()->getMessage()->getString(), TutorialIdolPurchase::kMonkeyText);

    // Closing the notice moves on to the next board, counted as completed.
    pressNode(notice()->getCloseButton());
    EXPECT_EQ(traced("event NEW_IDOL_NL").size(), 1u);
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), played + 1);
    EXPECT_TRUE(layer->isInputLocked());
}

TEST_F(NextBoardTest, MonkeyFoundStaysOnThroughReplayAndHome) {
    for (bool home : {false, true}) {
        SCOPED_TRACE(home ? "home" : "replay");
        // Without a fresh world the second round would begin with the Monkey already found in the
        // first.
        resetWorld();
        monkeyBoard();
        openChest();
        at(0.1);
        if (home) {
            layer->goToHomeScreen();
        } else {
            layer->restartGame();
        }
        EXPECT_TRUE(stats()->idols[kMonkey].active);
        EXPECT_EQ(stats()->coinValue(), 5);
        frame();
    }
}

// The step at 5.2 s: which notice, if any, and what is marked notified.
struct AfterChestCase {
    // Becomes the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    bool monkey;     // the Monkey is in this chest
    int gold;        // 15 makes the Bat (10 gold) newly affordable
    bool shownOnce;  // a notice was already shown in this play
    // PLAIN expects the general new-idol text, MONKEY the Monkey's own.
    enum { NONE, PLAIN, MONKEY } notice;
};

class AfterChestTest : public NextBoardTest, public ::testing::WithParamInterface<AfterChestCase> {};

TEST_P(AfterChestTest, NoticeOrNextBoard) {
    const AfterChestCase& c = GetParam();
    if (c.monkey) monkeyBoard();
    // Read after `monkeyBoard`, which overwrites this counter.
    const int played = stats()->levelsCompletedThisPlay();
    const int total = stats()->totalLevelsCompleted();
    stats()->numberOfCoinsCollected(c.gold);
    stats()->newIdolWasShown(c.shownOnce);
    seedForTreasure([](long r) { return r < 40; });  // a black coin keeps the gold as set
    openChest();
    at(5.2);

    // Being marked does not depend on a notice: with 15 gold after an earlier notice the Bat is
    // marked, though none is shown.
    EXPECT_EQ(stats()->idols[kBat].notified, c.gold >= 10) << "asked, the affordable idol is marked";
    if (c.notice == AfterChestCase::NONE) {
        EXPECT_EQ(notice(), nullptr);
        EXPECT_EQ(stats()->levelsCompletedThisPlay(), played + 1);
        EXPECT_EQ(stats()->totalLevelsCompleted(), total + 1);
        EXPECT_EQ(stats()->newIdolWasShown(), c.shownOnce);
        return;
    }
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(stats()->newIdolWasShown());
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), played) << "the board counts when the notice closes";
    at(6.2);
    ASSERT_NE(notice()->getMessage(), nullptr);
    EXPECT_EQ(notice()->getMessage()->getString(), c.notice == AfterChestCase::MONKEY
                                                       ? TutorialIdolPurchase::kMonkeyText
                                                       : TutorialIdolPurchase::kNewIdolText);
}

// An affordable idol takes the notice from the Monkey while none has been shown in the play. After
// one, the plain notice is held back but the Monkey still gets its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, AfterChestTest,
    ::testing::Values(AfterChestCase{"NothingNew", false, 0, false, AfterChestCase::NONE},
                      AfterChestCase{"NewIdol", false, 15, false, AfterChestCase::PLAIN},
                      AfterChestCase{"NewIdolAfterANotice", false, 15, true, AfterChestCase::NONE},
                      AfterChestCase{"Monkey", true, 0, false, AfterChestCase::MONKEY},
                      AfterChestCase{"MonkeyAndNewIdol", true, 15, false, AfterChestCase::PLAIN},
                      AfterChestCase{"MonkeyAfterANotice", true, 15, true, AfterChestCase::MONKEY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextBoardTest, NextBoardSlidesInAndRestartLeavesTheCountersAlone) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "next board");
        resetWorld();
        // Values other than zero tell counters left alone from counters reset: the next board
        // gives 3 and 8, a restart keeps 2 and 7.
        stats()->levelsCompletedThisPlay(2);
        stats()->totalLevelsCompleted(7);
        ASSERT_NE(startGame(), nullptr);
        // It must be the player's turn first, or the check that the transition ends it would prove
        // nothing.
        ASSERT_TRUE(untilPlayerTurn());
        GameLayer* old = layer;
        traceLines.clear();

        const double start = now();
        old->TransitionToNextBoard(restart);
        EXPECT_FALSE(stats()->isPlayerTurn());
        EXPECT_EQ(stats()->levelsCompletedThisPlay(), restart ? 2 : 3);
        EXPECT_EQ(stats()->totalLevelsCompleted(), restart ? 7 : 8);

        // The old board no longer takes taps or a completion while the new one slides in.
        RV_Tile* tile = nodeTile(0);
        rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
        // Sent straight to the dispatcher instead of through a touch, so the event handling itself
        // is tested.
        events->dispatchCustomEvent(CustomEvents::kTileSelected, tile);
        EXPECT_TRUE(old->getClickQueue().empty());
        events->dispatchCustomEvent(CustomEvents::kPathComplete);
        EXPECT_NE(old->getGameState(), GameLayer::BOARD_COMPLETE);

        ASSERT_TRUE(runUntil([&] { return !traced("scene GameLayer").empty(); }, 3.0));
        EXPECT_NEAR(now() - start, 1.2, 1.5 * kFrame);
        GameLayer* next = runningGameLayer();
        ASSERT_NE(next, nullptr);
        // Read again on the new board: the stray completion above must not have counted the old
        // one twice.
        EXPECT_EQ(stats()->levelsCompletedThisPlay(), restart ? 2 : 3);
    }
}

}  // namespace
