/*
 * Inverse power curve: with rate 2, a quarter of the time gives half the progress.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace rv {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return autoreleasedAround(new EaseOut(), action, rate);
}

float EaseOut::ease(float t) const { return std::pow(t, 1.f / _rate); }

}  // namespace rv
