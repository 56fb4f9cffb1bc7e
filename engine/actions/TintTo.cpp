/*
 * Blends each colour channel separately from the colour read at the start to the requested one.
 */
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace rv {
namespace {
uint8_t mix(uint8_t a, uint8_t b, float t) {
    // Rounds to the nearest step, so 200 to 100 at 0.25 gives 175. Progress above 1 can pass the
    // byte range; the clamp keeps 300 at 255 instead of letting the conversion wrap.
    return uint8_t(std::clamp(std::lround(float(a) + (float(b) - float(a)) * t), 0L, 255L));
}
}  // namespace

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->_to = color;
    a->autorelease();
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(mix(_from.r, _to.r, t), mix(_from.g, _to.g, t), mix(_from.b, _to.b, t)));
}

}  // namespace rv
