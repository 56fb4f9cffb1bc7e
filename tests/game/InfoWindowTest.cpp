/*
 * Runs the info window in a scene of its own and checks its slide into view, the gold counter and
 * the board note. The fixture finds the two labels by position, and the tests then drive the
 * window through its setters and let time pass. setCoinValue() sets the starting amount, and
 * setCoinNum() moves to a new total, either counting up coin by coin or jumping. Whether a count
 * is still going is read from the actions running on the gold label.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "InfoWindow.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace {

class InfoWindowTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        rv::Scene* scene = rv::Scene::create();
        window = InfoWindow::create();
        ASSERT_NE(window, nullptr);
        scene->addChild(window, 9);
        // The slide and the coin pulses are actions that need a running scene to advance, so the
        // window is added and the scene started before a test lets time pass.
        rv::Director::getInstance()->runWithScene(scene);
        // The gold label stands at x 141, the board label at visible width - 140.
        for (rv::Node* child : window->getChildren()) {
            auto* label = dynamic_cast<rv::Label*>(child);
            if (!label) continue;
            (label->getPositionX() < 384.f ? coinLabel : levelLabel) = label;
        }
        ASSERT_NE(coinLabel, nullptr);
        ASSERT_NE(levelLabel, nullptr);
    }

    InfoWindow* window = nullptr;
    rv::Label* coinLabel = nullptr;
    rv::Label* levelLabel = nullptr;
};

TEST_F(InfoWindowTest, SlidesDownIntoViewInThreeQuartersOfASecond) {
    EXPECT_EQ(window->getPosition(), rv::Vec2(0.f, 324.f));
    runFor(0.375);
    // Half of the 0.75 s has passed, so the window should be about halfway down from 324, at 162.
    // The 6 units of slack allow for frame steps.
    EXPECT_NEAR(window->getPositionY(), 162.f, 6.f);
    runFor(0.4);
    EXPECT_EQ(window->getPosition(), rv::Vec2(0.f, 0.f));
}

TEST_F(InfoWindowTest, SmallRisesCountUpOneCoinPerThreeTenthsLargeOnesJump) {
    struct Case {
        int from, to;
        bool counts;
    };
    // A rise of 9 still counts and a rise of 10 jumps, which marks the limit. An unchanged total
    // and a fall are also shown at once, with no action started.
    for (const Case& c :
         {Case{0, 9, true}, Case{0, 10, false}, Case{20, 21, true}, Case{7, 7, false}, Case{12, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // Sets the starting amount anew, since the previous case left its own total behind.
        window->setCoinValue(c.from);
        window->setCoinNum(c.to);
        if (!c.counts) {
            EXPECT_EQ(window->getCoinNum(), c.to);
            EXPECT_EQ(coinLabel->getString(), std::to_string(c.to) + " ");
            EXPECT_EQ(coinLabel->getNumberOfRunningActions(), 0u);
            continue;
        }
        const int rise = c.to - c.from;
        // The first coin lands on the first tick, not after a full pulse, so a rise of 9 shows its
        // last coin about 2.4 s later.
        frame();
        EXPECT_EQ(window->getCoinNum(), c.from + 1);
        // Each coin lands at the start of its 0.3 s pulse.
        for (int k = 2; k <= rise; ++k) {
            runFor(0.3);
            EXPECT_EQ(window->getCoinNum(), c.from + k);
        }
        EXPECT_EQ(coinLabel->getString(), std::to_string(c.to) + " ");
        EXPECT_GT(coinLabel->getNumberOfRunningActions(), 0u);
        // The last coin's pulse still has to finish after the number is right; then the label must
        // be back at scale 1 with no action left.
        runFor(0.3);
        EXPECT_EQ(coinLabel->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(coinLabel->getScale(), 1.0f);
        EXPECT_EQ(window->getCoinNum(), c.to);
    }
}

TEST_F(InfoWindowTest, NineCoinsTakeTwoPointSevenSeconds) {
    window->setCoinValue(0);
    window->setCoinNum(9);
    // Nine pulses of 0.3 s make 2.7 s, so the label is still busy at 2.65 s and idle at 2.75 s.
    runFor(2.65);
    EXPECT_GT(coinLabel->getNumberOfRunningActions(), 0u);
    runFor(0.1);
    EXPECT_EQ(coinLabel->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(window->getCoinNum(), 9);
}

TEST_F(InfoWindowTest, ANewTotalDuringACountEndsOnThatTotal) {
    // Two coin pieces of 8 picked up a second apart, then a rise of 10 or more or a fall in
    // the middle of a count: the gold shown ends on the last total, never past it.
    struct Case {
        int second;
    };
    for (const Case& c : {Case{16}, Case{30}, Case{2}}) {
        SCOPED_TRACE(c.second);
        window->setCoinValue(0);
        window->setCoinNum(8);
        runFor(1.0);
        // Makes sure the first count is still under way, as otherwise the new total would not
        // interrupt anything.
        ASSERT_LT(window->getCoinNum(), 8);
        window->setCoinNum(c.second);
        runFor(3.0);
        EXPECT_EQ(window->getCoinNum(), c.second);
        EXPECT_EQ(coinLabel->getString(), std::to_string(c.second) + " ");
        EXPECT_EQ(coinLabel->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(coinLabel->getScale(), 1.0f);
    }
}

TEST_F(InfoWindowTest, BoardNoteShowsOneBasedNumberAndHidesTogether) {
    // The counter takes a zero-based index and shows it plus one, so 11 reads as "12 " with a
    // trailing space.
    window->updateLevelCounter(0);
    EXPECT_EQ(levelLabel->getString(), "1 ");
    window->updateLevelCounter(11);
    EXPECT_EQ(levelLabel->getString(), "12 ");

    window->ShowLevels(false);
    EXPECT_FALSE(levelLabel->isVisible());
    int hiddenNotes = 0;
    for (rv::Node* child : window->getChildren())
        if (!child->isVisible()) ++hiddenNotes;
    EXPECT_EQ(hiddenNotes, 2);  // the board note and its label, not the gold note
    window->ShowLevels(true);
    EXPECT_TRUE(levelLabel->isVisible());
}

TEST_F(InfoWindowTest, CoinPageWidthIsTheScaledGoldNote) {
    rv::Node* note = window->getChildByTag(InfoWindow::kCoinNoteTag);
    ASSERT_NE(note, nullptr);
    EXPECT_FLOAT_EQ(window->getCoinPageWidth(), note->getContentSize().width * 0.5f);
}

}  // namespace
