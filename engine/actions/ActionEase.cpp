/*
 * Drives an inner interval action through a curve: this action keeps the clock, and the inner one
 * is only handed a local time.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace rv {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        logE("actions", "an ease action needs an inner action");
        return false;
    }
    _inner = action;
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so rounding in ease() cannot leave the inner action short.
    float e = t >= 1.f ? 1.f : ease(t);
    _inner->advanceTo(double(e) * _inner->getDuration());
}

}  // namespace rv
