/*
 * Detaches the target when update runs, ignoring the progress value and doing nothing without a
 * target.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace rv {

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf();
    a->autorelease();
    return a;
}

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(true);
}

}  // namespace rv
