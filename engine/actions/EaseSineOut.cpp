/*
 * Sine curve over a quarter turn: halfway in time gives about 0.71 of the progress.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>

namespace rv {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return autoreleasedAround(new EaseSineOut(), action);
}

float EaseSineOut::ease(float t) const { return std::sin(t * 1.57079632679f); }

}  // namespace rv
