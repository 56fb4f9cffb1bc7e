/*
 * Instant action that sets a stored position, replacing the target's current one; skipped without
 * a target.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace rv {

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->_position = position;
    a->autorelease();
    return a;
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

}  // namespace rv
