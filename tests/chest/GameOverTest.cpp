// The game-over screen after a third strike: the notice first when an idol became affordable,
// the vine and the two buttons rising on their timeline, and Replay and Home.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChestFixture.h"
#include "FMODWrapper.h"
#include "GameLayer.h"
#include "MainMenu.h"
#include "Pat.h"
#include "PlayerSettings.h"
#include "PlayerStats.h"
#include "TutorialIdolPurchase.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Times are counted from t0, the frame of the third strike, so the timeline checks do not depend
// on how long the strikes took. loseBoard() comes before at(), child() and button(), because they
// rely on t0 or on the running layer.
class GameOverTest : public ChestFixture {
  protected:
    void SetUp() override {
        ChestFixture::SetUp();
        MainMenu::_introVideoHasPlayed = true;  // home shows the menu, not the intro video
    }
    // Plays to the third strike; t0 is the frame "GAME_OVER" was handled in.
    void loseBoard() {
        // ASSERT macros return without a value, so this helper has to be void; t0 is set only once
        // the board has really been lost.
        ASSERT_NE(startGame(), nullptr);
        ASSERT_TRUE(strikeOut());
        t0 = now();
    }
    // Turns a time on the screen's own clock into the time still to run. With t0 at 5.0 and now()
    // at 6.0, at(1.5) runs 0.5 s more, so calls within a test go in rising order.
    void at(double t) { runFor(t0 + t - now()); }
    rv::Node* child(int tag) const { return layer->getChildByTag(tag); }
    // Index 0 is Replay and 1 is Home, the order of the menu's children. A missing menu or a short
    // child list gives null, which lets a test fail with a message instead of an exception or a
    // crash.
    rv::MenuItemImage* button(int index) const {
        rv::Node* menu = child(GameLayer::kGameOverMenuTag);
        if (!menu || int(menu->getChildren().size()) <= index) return nullptr;
        return dynamic_cast<rv::MenuItemImage*>(menu->getChildren()[size_t(index)]);
    }
    rv::Node* runningLayer() const {
        rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    double t0 = 0;
};

// Checks the plain path, with no Cat owned and no idol to announce: the screen is built in the
// very frame of the third strike, and only its movements take time.
TEST_F(GameOverTest, ScreenBuildsOnItsTimeline) {
    loseBoard();
    EXPECT_TRUE(layer->isInputLocked());
    const rv::Size visible = rv::Director::getInstance()->getVisibleSize();
    const rv::Vec2 centre(visible.width / 2.f, visible.height / 2.f);

    rv::Node* backdrop = child(GameLayer::kGameOverBackdropTag);
    rv::Node* vine = child(GameLayer::kGameOverVineTag);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(vine, nullptr);
    EXPECT_EQ(backdrop->getLocalZOrder(), 14);
    EXPECT_EQ(backdrop->getPosition(), centre);
    const float vineHeight = vine->getContentSize().height;
    EXPECT_GT(vineHeight, 0.f);
    // The vine starts one full height above the centre and may already have moved by a frame. A
    // height of 900 allows a difference of 10, plus the small float margin.
    EXPECT_NEAR(vine->getPositionY(), centre.y + vineHeight, vineHeight / 90.f + 1e-3);  // one frame of drop
    EXPECT_EQ(traced("sound tracked event:/SFX/HUD/RV_SFX_Game_Over").size(), 1u);
    EXPECT_EQ(child(GameLayer::kCatIdolTag), nullptr);
    EXPECT_EQ(child(GameLayer::kNewIdolPopupTag), nullptr);

    ASSERT_NE(button(0), nullptr);
    ASSERT_NE(button(1), nullptr);
    EXPECT_EQ(child(GameLayer::kGameOverMenuTag)->getLocalZOrder(), 15);
    rv::MenuItemImage* replay = button(0);
    rv::MenuItemImage* home = button(1);
    const rv::Size rs = replay->getContentSize(), hs = home->getContentSize();
    // Half a width in from the edge puts Replay flush with the right side and Home flush with the
    // left.
    EXPECT_FLOAT_EQ(replay->getPositionX(), visible.width - rs.width / 2.f);
    EXPECT_FLOAT_EQ(home->getPositionX(), hs.width / 2.f);

    // Expected heights of both buttons at time t. Minus half a height is just below the bottom
    // edge and plus half a height stands on it, so a button 100 high moves from -50 to 50.
    struct Step {
        double t;
        float replayY, homeY;
    };
    // The buttons rise one after the other: at 1.0 s both are hidden, at 1.5 s Replay is up while
    // Home has yet to appear, and at 2.0 s both are in place.
    for (const Step& s :
         {Step{1.0, -rs.height / 2.f, -hs.height / 2.f}, Step{1.5, rs.height / 2.f, -hs.height / 2.f},
          Step{2.0, rs.height / 2.f, hs.height / 2.f}}) {
        at(s.t);
        SCOPED_TRACE(s.t);
        EXPECT_NEAR(replay->getPositionY(), s.replayY, 1e-3);
        EXPECT_NEAR(home->getPositionY(), s.homeY, 1e-3);
    }
    EXPECT_NEAR(vine->getPositionY(), centre.y, 1e-3);
    // The screen stays until a button is pressed.
    at(10.0);
    EXPECT_NE(child(GameLayer::kGameOverMenuTag), nullptr);
    EXPECT_EQ(runningLayer(), layer);
}

struct WayOutCase {
    const char* name;
    bool home;
    bool hippo;
    // Keys instead of a touch on the button, a "pad:" prefix for the pad's buttons. The focus
    // starts on Replay, and the first direction only shows it.
    std::vector<const char*> keys = {};
};

class WayOutTest : public GameOverTest, public ::testing::WithParamInterface<WayOutCase> {};

TEST_P(WayOutTest, ReplayAndHomeStartOverWithThePlaysIdols) {
    const WayOutCase& c = GetParam();
    own(kBat);
    if (c.hippo) own(kHippo);
    stats()->levelsCompletedThisPlay(2);
    stats()->totalLevelsCompleted(9);
    loseBoard();
    stats()->idols[kBat].active = false;  // used up during the play
    at(2.0);
    const int music = FMODWrapper::getInstance()->getGameMusicIndex();
    ASSERT_GE(music, 0);
    traceLines.clear();

    if (c.keys.empty()) {
        pressNode(button(c.home ? 1 : 0));
    } else {
        for (const std::string k : c.keys) {
            const bool pad = k.rfind("pad:", 0) == 0;
            key(pad ? k.c_str() + 4 : k.c_str(), pad);
        }
        EXPECT_EQ(traced("touch").size(), 0u) << "keys alone";
    }
    const double pressedAt = now();
    EXPECT_EQ(traced(c.home ? "event HOME_PRESSED" : "event REPLAY_PRESSED").size(), 1u);
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), 0);
    EXPECT_EQ(stats()->totalLevelsCompleted(), 9);
    EXPECT_TRUE(stats()->idols[kBat].active);
    EXPECT_FALSE(stats()->isPlayerTurn());
    EXPECT_EQ(stats()->currentDifficultyLevel(), c.hippo ? 3 : 0);

    ASSERT_TRUE(runUntil([&] { return !traced("scene").empty(); }, 3.0));
    if (c.home) {
        EXPECT_NE(dynamic_cast<MainMenu*>(runningLayer()), nullptr);
        EXPECT_LE(now() - pressedAt, 1.5 * kFrame) << "home replaces the scene at once";
        EXPECT_FALSE(traced("stop " + std::to_string(music)).empty()) << "the game music stops";
    } else {
        GameLayer* next = dynamic_cast<GameLayer*>(runningLayer());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(stats()->currentDifficultyLevel(), c.hippo ? 3 : 0) << "the new play's first board";
        EXPECT_FALSE(next->isCatUsed());
        EXPECT_EQ(next->getChildByTag(GameLayer::kGameOverMenuTag), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WayOutTest,
    ::testing::Values(WayOutCase{"Replay", false, false}, WayOutCase{"ReplayWithHippo", false, true},
                      WayOutCase{"Home", true, false}, WayOutCase{"HomeWithHippo", true, true},
                      WayOutCase{"ReplayByReturn", false, false, {"Return"}},
                      WayOutCase{"HomeByKeys", true, false, {"Left", "Left", "Space"}},
                      WayOutCase{"HomeByPad", true, true, {"pad:dpleft", "pad:dpleft", "pad:a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The labels of the play's totals, top to bottom.
std::vector<std::string> summaryLines(rv::Node* summary) {
    // Relies on the order of the children for the order of the lines. Children that are not labels
    // are skipped, and a null summary gives an empty list.
    std::vector<std::string> lines;
    if (!summary) return lines;
    for (rv::Node* child : summary->getChildren())
        if (auto* label = dynamic_cast<rv::Label*>(child)) lines.push_back(label->getString());
    return lines;
}

TEST_F(GameOverTest, TheScreenSumsUpThePlayAndTheSaveKeepsItsKeys) {
    stats()->numberOfCoinsCollected(7);
    stats()->newIdolWasShown(true);  // no notice: straight to the screen
    // A paying treasure in the first board's chest (below 40 is the black coin).
    seedForTreasure([](long r) { return r >= 40; });
    ASSERT_NE(startGame(), nullptr);
    frame();
    layer->openTreasure();
    GameLayer* first = layer;
    ASSERT_TRUE(runUntil([&] {
        rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() && scene->getChildren().front() != first &&
               dynamic_cast<GameLayer*>(scene->getChildren().front());
    }, 15.0));
    layer = static_cast<GameLayer*>(runningLayer());
    const int earned = stats()->numberOfCoinsCollected() - 7;
    ASSERT_GT(earned, 0);
    EXPECT_EQ(stats()->goldEarnedThisPlay(), earned);

    ASSERT_TRUE(strikeOut());
    t0 = now();
    rv::Node* summary = child(GameLayer::kGameOverSummaryTag);
    ASSERT_NE(summary, nullptr);
    // The first play of all: a best, and so a new one.
    EXPECT_EQ(summaryLines(summary),
              (std::vector<std::string>{"Boards cleared: 1", "Gold earned: " + std::to_string(earned),
                                        "New best!", "Best: 1 board, " + std::to_string(earned) + " gold"}));
    // It arrives with the screen: unseen at first, in full once the vine has dropped.
    EXPECT_EQ(summary->getOpacity(), 0);
    at(1.6);
    EXPECT_EQ(summary->getOpacity(), 255);

    stats()->UpdatePlayerData();
    EXPECT_EQ(stats()->getSaveData().size(), 41u);
    EXPECT_EQ(stats()->getSaveData().count("goldEarnedThisPlay"), 0u);

    // Replay starts a new play from nothing.
    at(2.0);
    pressNode(button(0));
    EXPECT_EQ(stats()->goldEarnedThisPlay(), 0);
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), 0);
}

// The best run beside the totals: "New best!" when the play beat the best it began with (each
// record on its own), the best as it now stands under the totals, kept in the settings file.
TEST_F(GameOverTest, TheScreenSaysNewBestOnlyWhenThePlayBeatsTheBestItBeganWith) {
    struct Case {
        const char* name;
        int bestBoards, bestGold;        // before the play
        int boards, gold;                // the play's totals
        std::vector<std::string> after;  // the summary's lines after the totals
        int keptBoards, keptGold;
    };
    const Case cases[] = {
        {"no play yet, nothing done", 0, 0, 0, 0, {}, 0, 0},
        {"the first play", 0, 0, 2, 15, {"New best!", "Best: 2 boards, 15 gold"}, 2, 15},
        {"more boards", 3, 90, 4, 20, {"New best!", "Best: 4 boards, 90 gold"}, 4, 90},
        {"more gold", 3, 90, 1, 91, {"New best!", "Best: 3 boards, 91 gold"}, 3, 91},
        {"equalled", 3, 90, 3, 90, {"Best: 3 boards, 90 gold"}, 3, 90},
        {"short of it", 12, 340, 2, 15, {"Best: 12 boards, 340 gold"}, 12, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        std::filesystem::remove(stats()->settings().filePath());
        stats()->newIdolWasShown(true);
        stats()->settings().bestBoards(c.bestBoards);
        stats()->settings().bestGold(c.bestGold);
        ASSERT_NE(startGame(), nullptr);  // the play's first board: the best to beat is taken
        stats()->levelsCompletedThisPlay(c.boards);
        stats()->goldEarnedThisPlay(c.gold);
        ASSERT_TRUE(strikeOut());
        rv::Node* summary = child(GameLayer::kGameOverSummaryTag);
        ASSERT_NE(summary, nullptr);
        std::vector<std::string> expected = {"Boards cleared: " + std::to_string(c.boards),
                                             "Gold earned: " + std::to_string(c.gold)};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(summaryLines(summary), expected);
        // In the file only when a record was beaten.
        PlayerSettings kept;
        kept.load();
        const bool beaten = c.keptBoards != c.bestBoards || c.keptGold != c.bestGold;
        EXPECT_EQ(kept.bestBoards(), beaten ? c.keptBoards : 0);
        EXPECT_EQ(kept.bestGold(), beaten ? c.keptGold : 0);
        EXPECT_EQ(stats()->bestRun().boards(), c.keptBoards);
        EXPECT_EQ(stats()->bestRun().gold(), c.keptGold);
    }
}

// The Cat has to be owned before the play starts. The third strike then leads to the rescue, and
// no totals are shown.
TEST_F(GameOverTest, TheCatsRescueShowsNoSummary) {
    own(kCat);
    loseBoard();
    EXPECT_EQ(child(GameLayer::kGameOverSummaryTag), nullptr);
}

// With 15 gold the Bat, at 10, becomes affordable. The notice holds back the backdrop, the menu
// and the game-over sound until it is closed.
TEST_F(GameOverTest, NewlyAffordableIdolIsAnnouncedBeforeTheScreen) {
    stats()->numberOfCoinsCollected(15);
    loseBoard();
    auto* notice = dynamic_cast<TutorialIdolPurchase*>(child(GameLayer::kNewIdolPopupTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 18);
    EXPECT_TRUE(stats()->newIdolWasShown());
    EXPECT_TRUE(stats()->idols[kBat].notified);
    EXPECT_EQ(child(GameLayer::kGameOverBackdropTag), nullptr);
    EXPECT_TRUE(traced("sound tracked event:/SFX/HUD/RV_SFX_Game_Over").empty());
    // The notice's big explorer rises where the small one stands: only one of him at a time.
    ASSERT_NE(layer->getPat(), nullptr);
    EXPECT_FALSE(layer->getPat()->isVisible());

    at(1.0);
    ASSERT_NE(notice->getCloseButton(), nullptr);
    EXPECT_EQ(notice->getMessage()->getString(), TutorialIdolPurchase::kNewIdolText);
    pressNode(notice->getCloseButton());
    // Closing the notice after a lost board sends this event and builds the screen within the same
    // press, as the checks below run without a further frame.
    EXPECT_EQ(traced("event NEW_IDOL_GO").size(), 1u);
    EXPECT_EQ(child(GameLayer::kNewIdolPopupTag), nullptr);
    EXPECT_NE(child(GameLayer::kGameOverBackdropTag), nullptr);
    EXPECT_NE(child(GameLayer::kGameOverMenuTag), nullptr);
    EXPECT_EQ(traced("sound tracked event:/SFX/HUD/RV_SFX_Game_Over").size(), 1u);
    EXPECT_TRUE(layer->isInputLocked());
    EXPECT_TRUE(layer->getPat()->isVisible()) << "back for the game-over screen";
}

// The notice's button by keys: the focus is on it once it is there, and Escape (or the pad's b)
// closes the notice as the button does; before the button, nothing closes it.
TEST_F(GameOverTest, TheNoticeClosesByKeysOnceItsButtonIsThere) {
    struct Case {
        const char* key;
        bool pad;
    };
    for (const Case& c : {Case{"Return", false}, Case{"Escape", false}, Case{"a", true}, Case{"b", true}}) {
        SCOPED_TRACE(c.key);
        resetWorld();
        stats()->numberOfCoinsCollected(15);
        PlayerStats::resetLastReturnedIndexForTests();
        for (PlayerStats::IDOL& idol : stats()->idols) idol.notified = false;
        loseBoard();
        ASSERT_NE(child(GameLayer::kNewIdolPopupTag), nullptr);
        at(0.5);
        key(c.key, c.pad);
        EXPECT_TRUE(traced("event NEW_IDOL_GO").empty()) << "no button yet";
        at(1.0);
        EXPECT_EQ(traced("focus TutorialIdolPurchase Close").size(), 1u);
        key(c.key, c.pad);
        EXPECT_EQ(traced("event NEW_IDOL_GO").size(), 1u);
        EXPECT_EQ(child(GameLayer::kNewIdolPopupTag), nullptr);
        EXPECT_NE(child(GameLayer::kGameOverMenuTag), nullptr);
    }
}

// The rescue takes precedence over the notice. newIdolWasShown() stays false, so this play can
// still announce an idol later.
TEST_F(GameOverTest, WithTheCatAnAffordableIdolGetsNoNoticeAndTheRescueRuns) {
    own(kCat);
    stats()->numberOfCoinsCollected(15);
    loseBoard();
    EXPECT_EQ(child(GameLayer::kNewIdolPopupTag), nullptr);
    EXPECT_NE(child(GameLayer::kCatIdolTag), nullptr);
    EXPECT_FALSE(stats()->newIdolWasShown());
}

}  // namespace
