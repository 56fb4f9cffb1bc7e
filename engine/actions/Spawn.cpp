/*
 * Hands the same elapsed time to all unfinished children, since they share one start. _finished
 * marks the children already stopped, so advanceTo skips them and stop does not stop them a second
 * time.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace rv {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) break;
        s->_actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->_finished.assign(s->_actions.size(), false);
    s->initWithDuration(longest);
    s->autorelease();
    return s;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return create(std::vector<FiniteTimeAction*>{a, b});
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (auto& a : _actions) {
        a->startWithTarget(target);
        if (!_target) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) {
            // Marked before the call, so a nested stop passes over this child.
            _finished[i] = true;
            _actions[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) { advanceTo(double(t) * _duration); }

void Spawn::advanceTo(double time) {
    RefPtr<Spawn> keep(this);
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* child = _actions[i].get();
        double d = child->getDuration();
        // With children of 1 and 3 seconds, time 2 gives the first its full duration of 1 and
        // stops it, while the second advances to 2.
        if (time < d - kTimeEpsilon) {
            child->advanceTo(std::max(time, 0.0));
            if (!_target) return;
            continue;
        }
        child->advanceTo(d);
        // The child's work may have stopped this action, and that stop has already dealt with the
        // unfinished children.
        if (!_target) return;
        _finished[i] = true;
        child->stop();
    }
}

}  // namespace rv
