#pragma once
// A horizontal volume slider: a 420-point track with a knob that reports a whole percentage
// 0..100. A drag that begins on the track moves the knob; a touch down alone changes nothing.
// The track is thinner than a finger: touches count over it grown to GameDesign::kMinimumTouchPoints tall.
//
// Callbacks: `callback` runs at the end of every setPercent (also when the value is set from code
// or did not change); `doneFunc` runs when a drag the slider claimed ends or is cancelled. Both are
// copied and may be empty.
//
// Touches come through the slider's own one-by-one listener at fixed priority 1 (after the scene
// graph), taken in slider-local points. The listener is held by RefPtr and removed from the
// dispatcher when the slider is destroyed, so a dispatcher that dropped it earlier is harmless.
// While the slider is not running (not on the running scene) it ignores touches.
//
// Ownership: an autoreleased batch node over "gameSheet.png"; the track and knob are children.
#include <functional>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/SpriteBatchNode.h"

namespace rv {
class Sprite;
}

class SliderBar : public rv::SpriteBatchNode {
public:
    // Half the track's length: the track runs from bar.x - kHalfTrack to bar.x + kHalfTrack.
    static constexpr float kHalfTrack = 210.f;
    static constexpr float kTrackLength = 420.f;

    // Null when initialisation fails.
    static SliderBar* create();
    ~SliderBar() override;

    void setCallback(std::function<void()> callback) { _callback = callback; }
    void setDoneFunc(std::function<void()> doneFunc) { _doneFunc = doneFunc; }

    // Clamps to 0..100, moves the knob, then runs the callback.
    void setPercent(int p);
    int getPercent() const { return _percent; }
    // The unclamped percentage of a slider-local point: both steps truncate toward zero, so the
    // result may lie outside 0..100 (setPercent clamps it).
    int getPercentFromPoint(const rv::Vec2& point) const;

    // The keys' way to move the knob: `steps` of kKeyStep percent (negative to the left), as a
    // drag to there would; endKeyAdjust() is the drag's end (the done function).
    static constexpr int kKeyStep = 5;
    void keyAdjust(int steps) { setPercent(_percent + steps * kKeyStep); }
    void endKeyAdjust() { touchEnded(); }

    bool isDragging() const { return _dragging; }
    rv::Sprite* getBar() const { return _bar; }
    // Where a drag may begin, slider-local: the track's box, at least GameDesign::kMinimumTouchPoints tall.
    rv::Rect touchRect() const;
    rv::Sprite* getKnob() const { return _knob; }

protected:
    SliderBar() = default;
    bool init() override;

private:
    bool touchBegan(rv::Touch* touch);
    void touchMoved(rv::Touch* touch);
    void touchEnded();

    std::function<void()> _callback;
    std::function<void()> _doneFunc;
    int _percent = 0;
    bool _dragging = false;
    rv::Sprite* _bar = nullptr;   // child
    rv::Sprite* _knob = nullptr;  // child
    rv::RefPtr<rv::EventListenerTouchOneByOne> _touchListener;
};
