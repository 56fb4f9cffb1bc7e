/*
 * Checks a slider's arithmetic on its own and its touch handling in a running scene. Two tests
 * call the point-to-percent conversion and the setter directly on a slider that is in no scene;
 * the others run one and send it touches by id. Those share two counters, one for value changes
 * and one for finished drags, so a moved knob and a released one can be told apart. Setting a
 * percent also counts as a change, so tests that preset a value zero that counter before touching.
 */
#include "SliderBar.h"

#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace {

class SliderBarTest : public FrontendFixture {
protected:
    // A running slider at (384, 500), with counters on both callbacks.
    SliderBar* runSlider() {
        rv::Scene* scene = rv::Scene::create();
        SliderBar* slider = SliderBar::create();
        slider->setPosition(kAt);
        scene->addChild(slider);
        run(scene);
        slider->setCallback([this] { ++changes; });
        slider->setDoneFunc([this] { ++dones; });
        return slider;
    }
    // Turns a point relative to the slider's centre into screen coordinates: at(105) is (489,
    // 500), three quarters along the track.
    static rv::Vec2 at(float localX, float dy = 0) { return {kAt.x + localX, kAt.y + dy}; }

    static inline const rv::Vec2 kAt{384, 500};
    int changes = 0;
    int dones = 0;
};

TEST_F(SliderBarTest, PercentFromPointTruncatesBothSteps) {
    rv::RefPtr<SliderBar> slider(SliderBar::create());
    struct Case {
        float x;
        int percent;
    };
    // The track runs from -210 to 210, so 105 gives 315 / 420 = 75. Fractions drop towards zero:
    // -300 gives -21, not -22, and -211 gives 0. Results outside 0 to 100 are kept, though huge
    // inputs are bounded: 1e9 would otherwise give about 238 million.
    for (const Case& c : {Case{0, 50}, Case{105, 75}, Case{-211, 0}, Case{-300, -21}, Case{-210, 0}, Case{210, 100},
                          Case{209.9f, 99}, Case{-63, 35}, Case{630, 200}, Case{-1e9f, -238095}, Case{1e9f, 238095}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(slider->getPercentFromPoint({c.x, 12345}), c.percent);
    }
}

TEST_F(SliderBarTest, SetPercentClampsMovesTheKnobAndAlwaysCallsBack) {
    rv::RefPtr<SliderBar> slider(SliderBar::create());
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_FLOAT_EQ(slider->getKnob()->getPositionX(), -210);
    int calls = 0;
    slider->setCallback([&] { ++calls; });
    struct Case {
        int in, out;
        float knobX;
    };
    // The knob sits at -210 + 4.2 * percent, after clamping. The repeated 50 shows that an
    // unchanged value still calls back.
    for (const Case& c : {Case{50, 50, 0}, Case{50, 50, 0}, Case{75, 75, 105}, Case{150, 100, 210},
                          Case{-21, 0, -210}, Case{100, 100, 210}}) {
        SCOPED_TRACE(c.in);
        const int before = calls;
        slider->setPercent(c.in);
        EXPECT_EQ(slider->getPercent(), c.out);
        EXPECT_FLOAT_EQ(slider->getKnob()->getPositionX(), c.knobX);
        EXPECT_FLOAT_EQ(slider->getKnob()->getPositionY(), 0);
        EXPECT_EQ(calls, before + 1);
    }
}

TEST_F(SliderBarTest, ADragThatBeginsOnTheTrackFollowsTheFingerAndClamps) {
    SliderBar* slider = runSlider();
    down(1, at(0));
    EXPECT_TRUE(slider->isDragging());
    EXPECT_EQ(slider->getPercent(), 0);  // touching alone changes nothing
    EXPECT_EQ(changes, 0);
    move(1, at(105, 60));  // the finger may leave the track sideways
    EXPECT_EQ(slider->getPercent(), 75);
    move(1, at(5000));
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_FLOAT_EQ(slider->getKnob()->getPositionX(), 210);
    move(1, at(-5000));
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_FLOAT_EQ(slider->getKnob()->getPositionX(), -210);
    // One change for each move; the release adds none, even with the finger far off the track.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(dones, 0);
    up(1, at(-5000));
    EXPECT_FALSE(slider->isDragging());
    EXPECT_EQ(dones, 1);

    // A cancelled drag ends it the same way.
    down(2, at(-100));
    rv::Director::getInstance()->getEventDispatcher()->dispatchTouches(rv::EventTouch::EventCode::CANCELLED,
                                                                      {{2, at(-100)}});
    EXPECT_FALSE(slider->isDragging());
    EXPECT_EQ(dones, 2);
}

TEST_F(SliderBarTest, ATouchOffTheTrackIsNotTaken) {
    SliderBar* slider = runSlider();
    slider->setPercent(40);
    changes = 0;
    const float above = slider->touchRect().size.height / 2 + 2;
    for (rv::Vec2 p : {at(0, above), at(0, -above), at(300), at(-300)}) {
        SCOPED_TRACE(p.x);
        down(3, p);
        EXPECT_FALSE(slider->isDragging());
        // A refused touch stays refused: moving onto the track later must not start a drag.
        move(3, at(100));
        up(3, at(100));
    }
    EXPECT_EQ(slider->getPercent(), 40);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(dones, 0);
}

// The drawn track is 42 points tall, thinner than a finger on a small phone: a drag may begin
// within 72 points of height around it.
TEST_F(SliderBarTest, ADragMayBeginJustOffTheThinTrack) {
    SliderBar* slider = runSlider();
    const float drawn = slider->getBar()->getBoundingBox().size.height;
    ASSERT_LT(drawn, 72.f);
    EXPECT_FLOAT_EQ(slider->touchRect().size.height, 72.f);
    // Half of 72 is 36, so 35 lies just inside the touch area.
    for (float dy : {drawn / 2 + 2, -(drawn / 2 + 2), 35.f, -35.f}) {
        SCOPED_TRACE(dy);
        down(5, at(0, dy));
        EXPECT_TRUE(slider->isDragging());
        up(5, at(0, dy));
    }
}

TEST_F(SliderBarTest, TouchingWithoutMovingKeepsTheValueButStillEndsTheDrag) {
    SliderBar* slider = runSlider();
    slider->setPercent(40);
    changes = 0;
    down(4, at(150));
    up(4, at(150));
    // Taking the touched point would have given 85.
    EXPECT_EQ(slider->getPercent(), 40);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(dones, 1);
}

}  // namespace
