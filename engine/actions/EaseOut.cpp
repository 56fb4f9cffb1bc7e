#include "engine/actions/EaseOut.h"

#include <cmath>

namespace rv {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* a = new EaseOut();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->_rate = rate;
    a->autorelease();
    return a;
}

float EaseOut::ease(float t) const { return std::pow(t, 1.f / _rate); }

}  // namespace rv
