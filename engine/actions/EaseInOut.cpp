/*
 * Two mirrored power curves that meet at 0.5.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace rv {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return autoreleasedAround(new EaseInOut(), action, rate);
}

float EaseInOut::ease(float t) const {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, _rate);
    // With rate 2, t = 0.75 gives 0.875, mirroring 0.125 at 0.25.
    return 1.f - 0.5f * std::pow(2.f - t, _rate);
}

}  // namespace rv
