// Scenes, transitions and their life-cycle order, the view model's numbers, the clock and the
// scheduler as the Director drives them.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionSlideInT.h"

using namespace rv;
using rvtest::EngineTest;
using rvtest::RecordingLayer;

namespace {

// One frame size with the design-space rectangle it must yield. The design height stays 1024, so
// the width is 1024 * frameW / frameH: 1080x1920 gives 576.
struct ViewCase {
    float frameW, frameH;
    float visibleW, visibleH, originX, originY;
};

class FixedHeightTest : public EngineTest, public ::testing::WithParamInterface<ViewCase> {};

// No width range is set here, so the width follows the frame even past the 768 passed in: a
// 1000x1024 frame gives 1000.
TEST_P(FixedHeightTest, VisibleSizeAndOriginFollowTheFrame) {
    const ViewCase& c = GetParam();
    RefPtr<GLView> view(GLView::createWithRect("v", Rect(0, 0, c.frameW, c.frameH)));
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visibleW);
    EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.visibleH);
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().x, c.originX);
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().y, c.originY);
    // The design area takes the frame's shape: a screen centred on the visible width and one
    // placed by (design width - 768) / 2 agree.
    EXPECT_EQ(view->getDesignResolutionSize(), view->getVisibleSize());
    // The frame's corners map onto the visible rectangle's corners (within the rounding up).
    Vec2 topLeft = view->convertFrameToDesign(Vec2(0, 0));
    Vec2 bottomRight = view->convertFrameToDesign(Vec2(c.frameW, c.frameH));
    // Rounding up makes the visible area slightly wider than the frame can show. For 721x1280 the
    // exact width is 576.8, the visible one 577, so the frame's left edge falls at x = 0.1 and its
    // right edge at 576.9. Frames that divide evenly give 0.
    const float frameLeft = (c.visibleW - c.frameW / (c.frameH / 1024.f)) / 2.f;  // unrounded
    EXPECT_NEAR(topLeft.x, frameLeft, 0.01f);
    // Frame y runs down from the top and design y runs up from the bottom, so the frame's top edge
    // maps to 1024 and its bottom edge to 0.
    EXPECT_NEAR(topLeft.y, 1024.f, 0.01f);
    EXPECT_NEAR(bottomRight.y, 0.f, 0.01f);
    EXPECT_NEAR(bottomRight.x, c.visibleW - frameLeft, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedHeightTest,
                         ::testing::Values(ViewCase{1080, 1920, 576, 1024, 0, 0}, ViewCase{1536, 2048, 768, 1024, 0, 0},
                                           ViewCase{768, 1024, 768, 1024, 0, 0},
                                           ViewCase{1000, 1024, 1000, 1024, 0, 0},  // wider than the design
                                           ViewCase{721, 1280, 577, 1024, 0, 0}),   // rounded up
                         [](const auto& info) {
                             // The int casts drop the decimals that to_string would print for a
                             // float; GoogleTest rejects a dot in a test name. Names must also be
                             // unique, so two cases may not share a frame size.
                             return "frame" + std::to_string(int(info.param.frameW)) + "x" +
                                    std::to_string(int(info.param.frameH));
                         });

// The game's range: a 9:16 phone to a 3:4 tablet. Outside it the nearest width is shown whole,
// centred, with bars; the taps map through the same viewport.
struct RangeCase {
    const char* name;
    float frameW, frameH;
    // Frame pixels per design unit, the same on both axes. 1280x720 is limited by height: 720 /
    // 1024 = 0.703125. 720x1560 is limited by width: 720 / 576 = 1.25.
    float visibleW, scale;
    // Half of what the scaled area leaves free. At 1280x720 the area is 768 * 0.703125 = 540
    // pixels wide, so each side bar is (1280 - 540) / 2 = 370. At 720x1560 it is 1024 * 1.25 =
    // 1280 high, which leaves 140 above and below.
    float portX, portY;  // the design area's bottom-left corner in the frame, pixels
};

class WidthRangeTest : public EngineTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(WidthRangeTest, FramesOutsideTheRangeAreLetterboxedAtItsNearestWidth) {
    const RangeCase& c = GetParam();
    RefPtr<GLView> view(GLView::createWithRect("v", Rect(0, 0, c.frameW, c.frameH)));
    view->setDesignWidthRange(576, 768);
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::FIXED_HEIGHT);
    // The fitted width is clamped to 576..768. 1280x720 would want about 1820 and gets 768;
    // 720x1560 would want about 473 and gets 576; 600x1024 lies inside the range and keeps 600.
    EXPECT_FLOAT_EQ(view->designWidthFor(Size(c.frameW, c.frameH)), c.visibleW);
    EXPECT_EQ(view->getVisibleSize(), Size(c.visibleW, 1024));
    EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
    EXPECT_NEAR(view->getViewPortRect().origin.x, c.portX, 0.01f);
    EXPECT_NEAR(view->getViewPortRect().origin.y, c.portY, 0.01f);
    // The frame's middle is the design area's middle, and its corners land on the area's corners.
    Vec2 middle = view->convertFrameToDesign(Vec2(c.frameW / 2, c.frameH / 2));
    EXPECT_NEAR(middle.x, c.visibleW / 2, 0.01f);
    EXPECT_NEAR(middle.y, 512.f, 0.01f);
    // This is the area's top-left corner, while portY is measured from the bottom. The two agree
    // because the area is centred, so the bars above and below are equal.
    Vec2 topLeft = view->convertDesignToFrame(Vec2(0, 1024));
    EXPECT_NEAR(topLeft.x, c.portX, 0.5f);
    EXPECT_NEAR(topLeft.y, c.portY, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WidthRangeTest,
    ::testing::Values(RangeCase{"phone_9x16", 1080, 1920, 576, 1.875f, 0, 0},
                      RangeCase{"tablet_3x4", 1536, 2048, 768, 2.f, 0, 0},
                      RangeCase{"inside", 600, 1024, 600, 1.f, 0, 0},
                      RangeCase{"phone_9x19_5", 720, 1560, 576, 1.25f, 0, 140},  // bars above and below
                      RangeCase{"phone_9x21", 360, 840, 576, 0.625f, 0, 100},
                      RangeCase{"laptop_16x9", 1280, 720, 768, 0.703125f, 370, 0},  // bars at the sides
                      RangeCase{"wide_21x9", 2560, 1080, 768, 1.0546875f, 875, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using DirectorTest = EngineTest;

TEST_F(DirectorTest, WindowSizeInPixelsIsDesignSizeTimesContentScale) {
    Director* d = Director::getInstance();
    d->setContentScaleFactor(2.f);
    EXPECT_EQ(d->getWinSizeInPixels(), Size(1536, 2048));
    EXPECT_EQ(d->getWinSize(), Size(768, 1024));
}

// Scenes built on the same log write into one list, so a test can check the order of events across
// scenes and not just within one.
Scene* sceneWith(std::vector<std::string>* log, const std::string& name) {
    Scene* s = Scene::create();
    s->addChild(RecordingLayer::create(log, name));
    return s;
}

TEST_F(DirectorTest, DirectReplaceAppliesAtTheEndOfTheFrameWithExitBeforeEnter) {
    Director* d = Director::getInstance();
    d->runWithScene(sceneWith(&log, "A"));
    // The first scene enters at once, with no frame run; only a replacement waits for the end of a
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A enterDone"}));
    log.clear();
    d->replaceScene(sceneWith(&log, "B"));
    EXPECT_TRUE(log.empty()) << "nothing happens before the frame ends";
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A exitStart", "A exit", "A cleanup", "B enter", "B enterDone"}));
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"scene A", "scene B"}));
}

struct TransitionCase {
    const char* name;
    // Takes the duration in seconds and the incoming scene, and returns the transition to pass to
    // replaceScene.
    std::function<Scene*(float, Scene*)> make;
};

class TransitionOrderTest : public EngineTest, public ::testing::WithParamInterface<TransitionCase> {};

// The first frame only starts the transition. At 60 frames a second, 1.2 s is 72 more: 71 must
// pass without a life-cycle event, and the 72nd must bring the old scene's exit and the new
// scene's enterDone together.
TEST_P(TransitionOrderTest, OldExitStartsNewEntersThenOldExitsAndNewFinishes) {
    Director* d = Director::getInstance();
    d->runWithScene(sceneWith(&log, "A"));
    log.clear();
    Scene* b = sceneWith(&log, "B");
    d->replaceScene(GetParam().make(1.2f, b));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A exitStart", "B enter"}));
    EXPECT_TRUE(d->isInTransition());
    EXPECT_FALSE(d->getEventDispatcher()->isTouchEnabled());
    log.clear();
    frames(71);  // 1.2 s after the frame that started it
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A exit", "A cleanup", "B enterDone"}));
    // Once finished, the Director runs the new scene itself and no longer the transition that
    // wrapped it.
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_FALSE(d->isInTransition());
    EXPECT_TRUE(d->getEventDispatcher()->isTouchEnabled());
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"scene A", "scene B"}));
    // The slide moves the incoming scene, so it must end exactly at the origin, with no easing
    // remainder.
    EXPECT_EQ(b->getPosition(), Vec2::ZERO);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionOrderTest,
    ::testing::Values(TransitionCase{"fade", [](float t, Scene* s) { return TransitionFade::create(t, s); }},
                      TransitionCase{"fadeWhite",
                                     [](float t, Scene* s) { return TransitionFade::create(t, s, Color3B::WHITE); }},
                      TransitionCase{"slide", [](float t, Scene* s) { return TransitionSlideInT::create(t, s); }}),
    [](const auto& info) { return std::string(info.param.name); });

// With a duration of 1 s the overlay rises from 0 to 255 in the first half and falls back in the
// second. At 0.25 s and 0.75 s it is half way, 127.5, hence 128 with a tolerance of 1. The scenes
// swap at 0.5 s, when the overlay is opaque and hides the change.
TEST_F(DirectorTest, FadeCoversWithColourAtHalfTimeAndSwapsScenesUnderIt) {
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    auto* fade = TransitionFade::create(1.f, Scene::create());
    d->replaceScene(fade);
    frames(1);
    frames(15);
    EXPECT_NEAR(fade->getOverlayOpacity(), 128, 1);
    EXPECT_FALSE(fade->isShowingInScene());
    frames(15);
    EXPECT_EQ(fade->getOverlayOpacity(), 255);
    EXPECT_TRUE(fade->isShowingInScene());
    frames(15);
    EXPECT_NEAR(fade->getOverlayOpacity(), 128, 1);
}

TEST_F(DirectorTest, SlideInBringsTheNewSceneDownFromTheTop) {
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    d->runWithScene(a);
    Scene* b = Scene::create();
    d->replaceScene(TransitionSlideInT::create(1.f, b));
    frames(1);
    EXPECT_FLOAT_EQ(b->getPositionY(), 1024.f);
    frames(15);  // t = 0.25, eased to 0.5
    // Both scenes move down together, one screen height apart: at eased progress 0.5 the new one
    // is at 1024 * (1 - 0.5) = 512 and the old one at -512.
    EXPECT_NEAR(b->getPositionY(), 512.f, 0.5f);
    EXPECT_NEAR(a->getPositionY(), -512.f, 0.5f);
}

TEST_F(DirectorTest, TouchesDuringATransitionReachNoListener) {
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    Scene* b = Scene::create();
    int heard = 0;
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++heard; };
    // A fixed-priority listener is not tied to a node in either scene, so its silence below comes
    // from the dispatcher being switched off, not from a scene change.
    d->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    d->replaceScene(TransitionFade::create(0.5f, b));
    frames(1);
    d->getEventDispatcher()->dispatchTouches(EventTouch::EventCode::BEGAN, {{0, Vec2(1, 1)}});
    EXPECT_EQ(heard, 0);
    // 30 frames are the full 0.5 s, so the transition has ended. A count of 1 afterwards also
    // shows that the earlier touch was dropped, not queued.
    frames(30);
    d->getEventDispatcher()->dispatchTouches(EventTouch::EventCode::BEGAN, {{1, Vec2(1, 1)}});
    EXPECT_EQ(heard, 1);
}

TEST_F(DirectorTest, ReplacingDuringATransitionFinishesItFirst) {
    Director* d = Director::getInstance();
    d->runWithScene(sceneWith(&log, "A"));
    d->replaceScene(TransitionFade::create(1.f, sceneWith(&log, "B")));
    // Ten frames are well short of the 1 s fade, so A has started its exit and B has entered, but
    // neither has finished. Those first events are cleared from the log.
    frames(10);
    log.clear();
    Scene* c = sceneWith(&log, "C");
    d->replaceScene(c);
    frames(1);
    // All of this happens in one frame. The interrupted transition is completed first, so B gets
    // its enterDone before its exitStart and no scene is left with half a life cycle.
    EXPECT_EQ(log, (std::vector<std::string>{"A exit", "A cleanup", "B enterDone", "B exitStart", "B exit", "B cleanup",
                                             "C enter", "C enterDone"}));
    EXPECT_EQ(d->getRunningScene(), c);
}

TEST_F(DirectorTest, StoppedAnimationAdvancesTheClockButTicksNothing) {
    Director* d = Director::getInstance();
    Scene* s = runScene();
    int ticks = 0;
    s->schedule([&](float) { ++ticks; }, 0.f, "t");
    s->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    d->stopAnimation();
    frames(60);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(s->getPositionX(), 0.f);
    EXPECT_NEAR(d->getTotalTime(), 1.0, 1e-6);
    d->startAnimation();
    frames(60);
    // 60 and not 120: the stopped second is not made up later. The move also covers its full 60
    // units in these 60 frames, so its first frame already counts as elapsed time.
    EXPECT_EQ(ticks, 60);
    EXPECT_FLOAT_EQ(s->getPositionX(), 60.f);
}

TEST_F(DirectorTest, TraceLinesAreStampedWithTheEngineClock) {
    Director* d = Director::getInstance();
    runScene();
    frames(90);
    d->getEventDispatcher()->dispatchCustomEvent("X");
    // ASSERT rather than EXPECT, because calling back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(trace.empty());
    // 90 frames of 1/60 s make 1.500.
    EXPECT_EQ(trace.back(), "1.500 event X");
}

TEST_F(DirectorTest, AnHourOfHeadlessFramesReadsAnHour) {
    Director* d = Director::getInstance();
    runScene();
    const double start = d->getTotalTime();
    for (int i = 0; i < 60 * 3600; ++i) d->mainLoop(1.0 / 60.0);
    // The tolerance demands a double clock. Near 3600 a float can only step by about 0.00024, so
    // 216,000 additions of 1/60 would drift far beyond 1e-6.
    EXPECT_NEAR(d->getTotalTime() - start, 3600.0, 1e-6);
}

// --- scheduler ---

class Ticker : public Node {
public:
    static Ticker* create(std::vector<std::string>* log, const std::string& name) {
        auto* t = new Ticker();
        t->_log = log;
        t->setName(name);
        t->autorelease();
        return t;
    }
    // Logs the node's name, so the order of entries is the order in which the scheduler ran the
    // updates.
    void update(float) override { _log->push_back(getName()); }

private:
    // Not owned; the log must outlive every update of this node.
    std::vector<std::string>* _log = nullptr;
};

TEST_F(DirectorTest, UpdatesRunByPriorityAfterActionsAndTimersFireOnTheirFrame) {
    Scene* s = runScene();
    Ticker* late = Ticker::create(&log, "late");
    Ticker* early = Ticker::create(&log, "early");
    Ticker* plain = Ticker::create(&log, "plain");
    s->addChild(late);
    s->addChild(early);
    s->addChild(plain);
    // Lower numbers run first. The nodes are added and scheduled in an order that differs from the
    // expected one, so neither insertion order can pass by accident. The plain update falls
    // between -5 and 5.
    late->scheduleUpdateWithPriority(5);
    plain->scheduleUpdate();
    early->scheduleUpdateWithPriority(-5);
    plain->runAction(CallFunc::create([&] { log.push_back("action"); }));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "early", "plain", "late"}));

    int every = 0, once = 0;
    s->schedule([&](float dt) {
        ++every;
        // The callback receives the timer's interval, not the 1/60 s of the frame that fired it.
        EXPECT_FLOAT_EQ(dt, 0.25f);
    }, 0.25f, "every");
    s->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    // 29 frames are about 0.483 s: the 0.25 s timer has fired once, at frame 15, and both timers
    // are due at frame 30.
    frames(29);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(every, 1);
    frames(1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 2);
    // Brings the total to 600 frames, or 10 s, and 10 / 0.25 = 40 calls.
    frames(60 * 10 - 30);
    EXPECT_EQ(every, 40) << "no drift over ten seconds";
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(s->isScheduled("once"));
}

TEST_F(DirectorTest, ACallbackCanUnscheduleItselfAndRemoveOtherTargets) {
    Scene* s = runScene();
    Node* other = Node::create();
    s->addChild(other);
    int selfCalls = 0, otherCalls = 0;
    s->schedule([&](float) {
        ++selfCalls;
        // Without this the callback would run again next frame and call removeFromParent on a node
        // already freed.
        s->unschedule("self");
        other->removeFromParent();  // frees `other`, whose timer must not run again
    }, 0.f, "self");
    // Scheduled after "self", so "self" runs first in the frame and removes this timer before its
    // first call, while the scheduler is still going through its targets.
    other->schedule([&](float) { ++otherCalls; }, 0.f, "other");
    frames(5);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);
}

TEST_F(DirectorTest, PausedTargetsSkipTheirCallbacks) {
    Scheduler* sched = Director::getInstance()->getScheduler();
    int key = 0, calls = 0;
    // The target is just an address used as a key; it need not be a Node. An interval of 0 means a
    // call on each frame.
    sched->schedule([&](float) { ++calls; }, &key, 0.f, false, "k");
    frames(3);
    sched->pauseTarget(&key);
    frames(3);
    sched->resumeTarget(&key);
    frames(3);
    // Three calls before the pause and three after it; the paused frames are not made up.
    EXPECT_EQ(calls, 6);
    // The timer refers to locals of this test, so it has to go before they leave scope.
    sched->unscheduleAllForTarget(&key);
}

}  // namespace
