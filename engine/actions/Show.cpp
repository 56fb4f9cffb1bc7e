/*
 * Sets the target visible when update runs; the progress value is ignored.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace rv {

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

}  // namespace rv
