#include "engine/actions/EaseBackOut.h"

#include <cmath>

namespace rv {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* a = new EaseBackOut();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    t -= 1.f;
    return t * t * ((overshoot + 1.f) * t + overshoot) + 1.f;
}

}  // namespace rv
