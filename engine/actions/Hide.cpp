/*
 * Instant action that switches the target's visibility off; without a target it does nothing.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace rv {

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

}  // namespace rv
