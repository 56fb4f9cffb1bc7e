#pragma once
// Sees one touch at a time. onTouchBegan returning true claims the touch: only claiming
// listeners see its moves and its end. A swallowing listener that claims a touch keeps it from
// every listener after it (one-by-one and all-at-once alike). onTouchBegan is required.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace rv {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_one_by_one";

    static EventListenerTouchOneByOne* create();

    EventListenerTouchOneByOne* clone() override;
    bool checkAvailable() const override { return bool(onTouchBegan); }

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    bool hasClaimed(const Touch* touch) const {
        return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
    }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}
    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;  // identity only; cleared when each touch ends
};

}  // namespace rv
