/*
 * Reuses MoveBy, working out the delta at start.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace rv {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the _start just recorded by the base: 30 to 100 gives 70.
    _delta = _end - _start;
}

}  // namespace rv
