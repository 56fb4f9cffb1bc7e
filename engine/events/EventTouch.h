#pragma once
// A batch of touches that changed phase together. The touches are valid during dispatch.
#include <vector>

#include "engine/events/Event.h"

namespace rv {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), _code(code), _touches(std::move(touches)) {}

    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(std::vector<Touch*> touches) { _touches = std::move(touches); }

    // "began", "moved", "ended", "cancelled".
    static const char* phaseName(EventCode code);

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

}  // namespace rv
