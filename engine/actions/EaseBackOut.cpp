/*
 * Cubic curve that passes 1 before returning to it.
 */
#include "engine/actions/EaseBackOut.h"

#include <cmath>

namespace rv {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return autoreleasedAround(new EaseBackOut(), action);
}

float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    t -= 1.f;
    // At t = 0.5 the shifted t is -0.5 and the result about 1.088.
    return t * t * ((overshoot + 1.f) * t + overshoot) + 1.f;
}

}  // namespace rv
