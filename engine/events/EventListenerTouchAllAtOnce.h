/*
 * Holds four optional callbacks, one per touch phase, each handed a vector of touches; the
 * instances share one listener ID.
 */
#pragma once
// Sees every touch of a batch together (the touches one-by-one listeners did not swallow).
#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace rv {

class Event;
class Touch;

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_all_at_once";

    static EventListenerTouchAllAtOnce* create();

    EventListenerTouchAllAtOnce* clone() override;
    // One callback of the four is enough, so the others may be empty and must be tested before
    // use: calling an empty std::function throws std::bad_function_call.
    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}
};

}  // namespace rv
