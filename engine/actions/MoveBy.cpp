/*
 * Places the target at its recorded start plus a fraction of the delta.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace rv {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from _start each time, so rounding does not build up over frames.
    if (_target) _target->setPosition(_start + _delta * t);
}

}  // namespace rv
