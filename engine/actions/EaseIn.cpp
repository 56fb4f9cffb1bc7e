#include "engine/actions/EaseIn.h"

#include <cmath>

namespace rv {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* a = new EaseIn();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->_rate = rate;
    a->autorelease();
    return a;
}

float EaseIn::ease(float t) const { return std::pow(t, _rate); }

}  // namespace rv
