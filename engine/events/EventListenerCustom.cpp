/*
 * Builds autoreleased custom listeners. A clone goes through the same factory, so it starts
 * unregistered and unpaused, with the same name, callback and enabled flag.
 */
#include "engine/events/EventListenerCustom.h"

namespace rv {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* l = new EventListenerCustom(eventName);
    l->_onCustomEvent = std::move(callback);
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::clone() {
    auto* l = create(getEventName(), _onCustomEvent);
    l->setEnabled(isEnabled());
    return l;
}

}  // namespace rv
