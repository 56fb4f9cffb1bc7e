/*
 * Restarts one inner action each time its duration has passed. step adds up unbounded elapsed
 * seconds instead of a progress ratio, and advanceTo measures them against _innerStart, the time
 * at which the current run began.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace rv {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        logE("actions", "RepeatForever::create without an action");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->_inner = action;
    r->initWithDuration(action->getDuration());
    r->autorelease();
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerStart = 0.0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    _elapsed += dt;
    advanceTo(_elapsed);
}

void RepeatForever::advanceTo(double time) {
    RefPtr<RepeatForever> keep(this);
    double d = _inner->getDuration();
    // Adding a duration of zero would never move _innerStart forward, so the loop below would not
    // end.
    if (d <= kTimeEpsilon) {
        _inner->advanceTo(d);
        if (!_target) return;
        _inner->stop();
        _inner->startWithTarget(_target);
        _innerStart = time;
        return;
    }
    // With d 2 and time 5, two runs end here, _innerStart reaches 4 and the third run is advanced
    // to 1.
    while (time - _innerStart >= d - kTimeEpsilon) {
        _inner->advanceTo(d);
        if (!_target) return;
        _inner->stop();
        _innerStart += d;
        _inner->startWithTarget(_target);
    }
    _inner->advanceTo(time - _innerStart);
}

}  // namespace rv
