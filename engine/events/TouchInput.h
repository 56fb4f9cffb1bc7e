#pragma once
// The platform's way in for touches: raw (id, design point) phases become Touch objects kept by
// id (start and previous locations), one trace line per touch ("touch began ID X Y"), and one
// EventTouch per batch handed to the dispatcher. Owned by the EventDispatcher.
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

namespace rv {

class EventDispatcher;

class TouchInput {
public:
    struct Point {
        int id = 0;
        Vec2 location;  // design points, origin bottom left
    };

    explicit TouchInput(EventDispatcher& dispatcher) : _dispatcher(dispatcher) {}

    // A began for an id already down cancels the old touch first; moves and ends of an unknown id
    // are traced and otherwise ignored (a touch that began before a scene change, say).
    void handle(EventTouch::EventCode phase, const std::vector<Point>& points);
    // Ends every touch that is down with "cancelled" (the application went to the background).
    void cancelAll();
    // Forgets every touch without telling anyone (the engine is being reset).
    void forgetAll() { _active.clear(); }
    size_t getActiveCount() const { return _active.size(); }
    Touch* getTouch(int id) const;

private:
    EventDispatcher& _dispatcher;
    std::map<int, RefPtr<Touch>> _active;
};

}  // namespace rv
