/*
 * Makes autoreleased batch listeners and copies them: a clone takes the four callbacks and the
 * enabled flag, while its registration state keeps the defaults.
 */
#include "engine/events/EventListenerTouchAllAtOnce.h"

namespace rv {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto* l = create();
    l->onTouchesBegan = onTouchesBegan;
    l->onTouchesMoved = onTouchesMoved;
    l->onTouchesEnded = onTouchesEnded;
    l->onTouchesCancelled = onTouchesCancelled;
    l->setEnabled(isEnabled());
    return l;
}

}  // namespace rv
