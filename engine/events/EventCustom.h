#pragma once
// A named event with one user-data pointer the sender chooses (not owned, valid during dispatch).
#include <string>

#include "engine/events/Event.h"

namespace rv {

class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName) : Event(Type::CUSTOM), _eventName(std::move(eventName)) {}

    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

}  // namespace rv
