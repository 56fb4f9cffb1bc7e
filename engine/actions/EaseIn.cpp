/*
 * Power curve: with rate 2, half the time gives a quarter of the progress.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace rv {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return autoreleasedAround(new EaseIn(), action, rate);
}

float EaseIn::ease(float t) const { return std::pow(t, _rate); }

}  // namespace rv
