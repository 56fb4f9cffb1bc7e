/*
 * Creates touches and shifts their locations.
 */
#include "engine/events/Touch.h"

namespace rv {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new Touch();
    t->_id = id;
    // All three start equal, so getDelta is zero until the first moveTo.
    t->_location = t->_previous = t->_start = location;
    t->autorelease();
    return t;
}

void Touch::moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
}

}  // namespace rv
