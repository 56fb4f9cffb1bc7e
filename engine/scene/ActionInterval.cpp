/*
 * Adds up frame seconds in step() and turns the elapsed time into a progress fraction for
 * update().
 */
#include "engine/scene/ActionInterval.h"

namespace rv {

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    _elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    advanceTo(_elapsed);
}

bool ActionInterval::isDone() const { return _elapsed >= double(_duration) - kTimeEpsilon; }

void ActionInterval::advanceTo(double time) {
    double d = _duration;
    // With a zero duration, any time from 0 up takes the first branch, so the division by d is not
    // reached.
    float t = (time >= d - kTimeEpsilon) ? 1.f : float(time / d);
    if (t < 0.f) t = 0.f;
    update(t);
}

}  // namespace rv
