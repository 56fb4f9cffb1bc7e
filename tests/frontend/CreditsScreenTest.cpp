#include "CreditsScreen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FrontendFixture.h"
#include "OptionsMenu.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"

namespace {

class CreditsScreenTest : public FrontendFixture {
protected:
    CreditsScreen* enterCredits() { return static_cast<CreditsScreen*>(run(CreditsScreen::createScene())); }
};

TEST_F(CreditsScreenTest, StoneRisesFromMinus190AndTurnsAt1600After23Point9Seconds) {
    CreditsScreen* credits = enterCredits();
    rv::Sprite* stone = credits->getCreditsStone();
    EXPECT_FLOAT_EQ(stone->getPositionX(), 768 / 2 - 450);
    EXPECT_FLOAT_EQ(stone->getPositionY(), -512);  // until the first frame
    EXPECT_EQ(stone->getAnchorPoint(), rv::Vec2(0, 1));
    EXPECT_FLOAT_EQ(credits->getScrollY(), -190);

    frame();
    EXPECT_NEAR(credits->getScrollY(), -190 + 75 * kFrame, 1e-3);
    EXPECT_FLOAT_EQ(stone->getPositionY(), credits->getScrollY());

    const double t0 = now() - kFrame;
    ASSERT_TRUE(runUntil([&] { return credits->getScrollSpeed() < 0; }, 30.0));
    EXPECT_NEAR(now() - t0, 1790.0 / 75.0, kFrame + 1e-3);
    EXPECT_GE(credits->getScrollY(), 1600);
    EXPECT_LT(credits->getScrollY(), 1600 + 75 * kFrame + 1e-3);

    // Back down ten times as fast.
    const float top = credits->getScrollY();
    frame();
    EXPECT_NEAR(credits->getScrollY(), top - 750 * kFrame, 1e-2);
    const double t1 = now() - kFrame;
    ASSERT_TRUE(runUntil([&] { return credits->getScrollSpeed() > 0; }, 5.0));
    EXPECT_NEAR(now() - t1, (top + 190.0) / 750.0, kFrame + 1e-3);
    EXPECT_LE(credits->getScrollY(), -190);
}

TEST_F(CreditsScreenTest, ALongFrameFlipsTheDirectionWhereverItLands) {
    struct Step {
        float dt;
        float y;      // _scrollY after the frame
        float speed;  // the factor after the frame
    };
    CreditsScreen* credits = enterCredits();
    // -190 + 30 * 75 = 2060: past the top in one frame; then 2 s back at 750/s lands below -190.
    for (const Step& s : {Step{30.f, 2060.f, -10.f}, Step{1.f, 1310.f, -10.f}, Step{2.f, -190.f, 1.f},
                          Step{1.f, -115.f, 1.f}, Step{0.f, -115.f, 1.f}}) {
        SCOPED_TRACE(s.dt);
        frame(s.dt);
        EXPECT_NEAR(credits->getScrollY(), s.y, 1e-2);
        EXPECT_FLOAT_EQ(credits->getScrollSpeed(), s.speed);
        EXPECT_FLOAT_EQ(credits->getCreditsStone()->getPositionY(), credits->getScrollY());
    }
}

TEST_F(CreditsScreenTest, ScreenCarriesTheAudioEngineLine) {
    CreditsScreen* credits = enterCredits();
    rv::Label* label = credits->getFmodLabel();
    ASSERT_NE(label, nullptr);
    // It credits the sound runtime the game really plays through, not a third-party engine.
    EXPECT_EQ(label->getString(), "Audio engine : rvaudio by the Ruvanta team, on SDL2 audio ");
    EXPECT_LT(label->getContentSize().width, 540.f) << "runs off the lintel at a phone shape";
    EXPECT_EQ(label->getPosition(), rv::Vec2(384, 1024 - 32));
    EXPECT_EQ(label->getColor(), rv::Color3B(0x33, 0x5E, 0x5C));
}

TEST_F(CreditsScreenTest, TouchesCountOnlyAfterTheFadeInAndOneLeaves) {
    run(OptionsMenu::createScene());
    tap({{384, 399}});  // Credits
    // The fade's second half shows the credits; until it ends they take no touch.
    auto* fade = dynamic_cast<rv::TransitionScene*>(rv::Director::getInstance()->getRunningScene());
    ASSERT_TRUE(runUntil([&] {
        fade = dynamic_cast<rv::TransitionScene*>(rv::Director::getInstance()->getRunningScene());
        return fade != nullptr;
    }, 1.0));
    auto* credits = static_cast<CreditsScreen*>(fade->getInScene()->getChildren().front());
    int tapsDuringFade = 0;
    while (rv::Director::getInstance()->isInTransition()) {
        EXPECT_FALSE(credits->isTakingTouches());
        tap({{700, 900}});
        ++tapsDuringFade;
    }
    EXPECT_GT(tapsDuringFade, 30);
    EXPECT_EQ(screenName(), "CreditsScreen");
    EXPECT_TRUE(credits->isTakingTouches());
    runFor(0.5);
    EXPECT_EQ(screenName(), "CreditsScreen");

    // Two fingers at once after it: one fade back to the menu.
    traceLines.clear();
    tap({{50, 50}, {600, 700}});
    ASSERT_TRUE(runUntil([] { return screenName() == "MainMenu"; }, 2.0));
    runFor(1.5);
    EXPECT_EQ(traced("scene").size(), 1u);
    EXPECT_EQ(traced("scene MainMenu").size(), 1u);
}

// Escape / the back key is ignored during the fade in from the options, like a touch, and then
// fades back to the menu once, however often it comes.
TEST_F(CreditsScreenTest, TheBackEventReturnsToTheMenuOnlyAfterTheFadeIn) {
    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    run(OptionsMenu::createScene());
    tap({{384, 399}});  // Credits
    ASSERT_TRUE(runUntil([] { return rv::Director::getInstance()->isInTransition(); }, 1.0));
    int pressesDuringFade = 0;
    while (rv::Director::getInstance()->isInTransition()) {
        events->dispatchCustomEvent(rv::Application::kBackEvent);
        ++pressesDuringFade;
        frame();
    }
    EXPECT_GT(pressesDuringFade, 60);
    runFor(0.5);
    EXPECT_EQ(screenName(), "CreditsScreen");

    traceLines.clear();
    events->dispatchCustomEvent(rv::Application::kBackEvent);
    events->dispatchCustomEvent(rv::Application::kBackEvent);
    ASSERT_TRUE(runUntil([] { return screenName() == "MainMenu"; }, 2.0));
    runFor(1.5);
    EXPECT_EQ(traced("scene").size(), 1u);
    EXPECT_EQ(traced("scene MainMenu").size(), 1u);
    EXPECT_FALSE(events->hasEventListener(rv::Application::kBackEvent));
}

// Keys: the whole screen is the one button. ACTIVATE leaves as a touch does, and not during the
// fade-in.
TEST_F(CreditsScreenTest, ReturnLeavesForTheMenuOnlyAfterTheFadeIn) {
    run(OptionsMenu::createScene());
    tap({{384, 399}});  // Credits
    ASSERT_TRUE(runUntil([] { return rv::Director::getInstance()->isInTransition(); }, 1.0));
    while (rv::Director::getInstance()->isInTransition()) key("Return");
    EXPECT_EQ(screenName(), "CreditsScreen");
    runFor(0.2);
    EXPECT_EQ(traced("focus CreditsScreen Menu").size(), 1u);
    EXPECT_EQ(screenName(), "CreditsScreen");
    key("a", true);
    ASSERT_TRUE(runUntil([] { return screenName() == "MainMenu"; }, CreditsScreen::kFadeSeconds + 0.5));
}

}  // namespace
