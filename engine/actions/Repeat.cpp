/*
 * Plays one inner action back to back by mapping elapsed time onto the current run. update turns
 * progress into seconds for advanceTo, which starts, advances and stops the inner action, while
 * _completed counts the finished runs.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace rv {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logE("actions", "Repeat::create without an action");
        return nullptr;
    }
    auto* r = new Repeat();
    r->_inner = action;
    r->_times = times;
    r->initWithDuration(float(double(action->getDuration()) * times));
    r->autorelease();
    return r;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerRunning = false;
}

void Repeat::stop() {
    if (_innerRunning) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) { advanceTo(double(t) * _duration); }

void Repeat::advanceTo(double time) {
    // The inner action may cause this one to be released while the loop still uses its fields.
    RefPtr<Repeat> keep(this);
    double d = _inner->getDuration();
    while (_completed < _times) {
        if (!_innerRunning) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
        }
        // With a 2 second inner action and one completed run, time 2.5 gives local 0.5.
        double local = time - d * _completed;
        if (local < d - kTimeEpsilon) {
            _inner->advanceTo(std::max(local, 0.0));
            return;
        }
        _inner->advanceTo(d);
        // A missing target means the inner action's work stopped this one, so no further run may
        // start.
        if (!_target) return;
        _inner->stop();
        _innerRunning = false;
        ++_completed;
    }
}

}  // namespace rv
