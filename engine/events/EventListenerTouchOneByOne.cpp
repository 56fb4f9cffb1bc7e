/*
 * Creates autoreleased single-touch listeners and clones them.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

namespace rv {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    // Claimed touches are not copied, so hasClaimed is false for every touch on a fresh clone,
    // even one made mid-touch.
    l->_swallowTouches = _swallowTouches;
    l->setEnabled(isEnabled());
    return l;
}

}  // namespace rv
