/*
 * Makes autoreleased key listeners; a clone copies both callbacks and the enabled flag, while its
 * registration state starts at the defaults.
 */
#include "engine/events/EventListenerKey.h"

namespace rv {

EventListenerKey* EventListenerKey::create() {
    auto* l = new EventListenerKey();
    l->autorelease();
    return l;
}

EventListenerKey* EventListenerKey::clone() {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    l->setEnabled(isEnabled());
    return l;
}

}  // namespace rv
