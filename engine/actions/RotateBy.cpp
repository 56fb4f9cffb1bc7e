/*
 * Records the target's rotation at the start and sets start plus delta times progress, so updates
 * do not build on one another and rounding errors do not accumulate.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace rv {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->_delta = deltaDegrees;
    a->autorelease();
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

}  // namespace rv
