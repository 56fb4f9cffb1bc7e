#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace rv {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* a = new EaseInOut();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->_rate = rate;
    a->autorelease();
    return a;
}

float EaseInOut::ease(float t) const {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, _rate);
    return 1.f - 0.5f * std::pow(2.f - t, _rate);
}

}  // namespace rv
