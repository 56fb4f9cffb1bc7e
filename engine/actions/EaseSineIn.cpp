/*
 * Sine curve over a quarter turn: halfway in time gives about 0.29 of the progress.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>

namespace rv {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return autoreleasedAround(new EaseSineIn(), action);
}

float EaseSineIn::ease(float t) const { return 1.f - std::cos(t * 1.57079632679f); }

}  // namespace rv
