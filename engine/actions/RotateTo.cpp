/*
 * Works out at the start the turn to make, then leaves the motion to the inherited update.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

namespace rv {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_destination = degrees;
    a->autorelease();
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    _start = std::fmod(_start, 360.f);
    float diff = _destination - _start;
    // From 350 to 10 the difference is -340, which becomes a turn of 20.
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    _delta = diff;
}

}  // namespace rv
