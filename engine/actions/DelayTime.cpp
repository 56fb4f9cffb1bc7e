/*
 * Makes a timed wait owned by the autorelease pool; retain it to keep it.
 */
#include "engine/actions/DelayTime.h"

namespace rv {

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

}  // namespace rv
