/*
 * Ties one callback to one event name, which the base stores as the listener ID, so a lookup by ID
 * is a lookup by event name.
 */
#pragma once
// Listens for custom events of one name.
#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace rv {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);

    EventListenerCustom* clone() override;
    // An empty std::function converts to false, so a listener created without a callback counts as
    // unavailable.
    bool checkAvailable() const override { return bool(_onCustomEvent); }
    const std::string& getEventName() const { return getListenerID(); }

    std::function<void(EventCustom*)> _onCustomEvent;

private:
    explicit EventListenerCustom(const std::string& eventName) : EventListener(Type::CUSTOM, eventName) {}
};

}  // namespace rv
