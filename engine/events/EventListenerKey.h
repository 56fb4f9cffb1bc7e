#pragma once
// Hears keys and pad buttons (EventKey). A listener that takes a key stops the event
// (event->stopPropagation()), so nothing behind it reacts as well: screens register theirs at
// scene-graph priority, and the front-most screen hears a key first. One of the two callbacks
// is required.
#include <functional>

#include "engine/events/EventListener.h"

namespace rv {

class EventKey;

class EventListenerKey : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__key";

    static EventListenerKey* create();

    EventListenerKey* clone() override;
    bool checkAvailable() const override { return bool(onKeyPressed) || bool(onKeyReleased); }

    std::function<void(EventKey*)> onKeyPressed;  // presses and repeats
    std::function<void(EventKey*)> onKeyReleased;

private:
    EventListenerKey() : EventListener(Type::KEY, LISTENER_ID) {}
};

}  // namespace rv
