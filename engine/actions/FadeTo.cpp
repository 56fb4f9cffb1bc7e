/*
 * Interpolates opacity linearly between a value read at start and a fixed end.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace rv {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithOpacity(duration, opacity);
    a->autorelease();
    return a;
}

bool FadeTo::initWithOpacity(float duration, uint8_t opacity) {
    initWithDuration(duration);
    _to = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not in create(), so earlier actions in a sequence count.
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    float v = float(_from) + (float(_to) - float(_from)) * t;
    // An overshooting ease needs the clamp: 0 to 255 at t = 1.088 gives 277, which would wrap to
    // 21.
    _target->setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}

}  // namespace rv
