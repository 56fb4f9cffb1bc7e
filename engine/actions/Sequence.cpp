/*
 * Walks through its children with a cursor, _current, and a flag telling whether that child has
 * been started. advanceTo converts sequence time to child time and may finish several children in
 * one call; stop reaches only the child that is running.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace rv {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) break;
        s->_actions.emplace_back(a);
        s->_starts.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(float(total));
    s->autorelease();
    return s;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return create(std::vector<FiniteTimeAction*>{a, b});
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) { advanceTo(double(t) * _duration); }

void Sequence::advanceTo(double time) {
    // Keep this sequence alive: a child's call-back may stop every action of the target.
    RefPtr<Sequence> keep(this);
    while (_current < _actions.size()) {
        FiniteTimeAction* child = _actions[_current].get();
        if (!_currentStarted) {
            // Set before the call so that a stop made during the child's start still reaches the
            // child.
            _currentStarted = true;
            child->startWithTarget(_target);
        }
        // With children of 1 and 2 seconds, time 1.5 finishes the first and gives the second 0.5.
        double local = time - _starts[_current];
        double d = child->getDuration();
        if (local < d - kTimeEpsilon) {
            // The previous child may end up to kTimeEpsilon early, which makes local slightly
            // negative.
            child->advanceTo(std::max(local, 0.0));
            return;
        }
        child->advanceTo(d);
        if (!_target) return;  // stopped from inside the child
        child->stop();
        _currentStarted = false;
        ++_current;
    }
}

}  // namespace rv
