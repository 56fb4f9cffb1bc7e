/*
 * Both step() and a parent's advanceTo() end in one update(1) per start; startWithTarget() re-arms
 * the _done latch.
 */
#include "engine/scene/ActionInstant.h"

namespace rv {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) { advanceTo(0.0); }

void ActionInstant::advanceTo(double) {
    if (_done) return;
    _done = true;
    update(1.f);
}

}  // namespace rv
