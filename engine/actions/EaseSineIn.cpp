#include "engine/actions/EaseSineIn.h"

#include <cmath>

namespace rv {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* a = new EaseSineIn();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

float EaseSineIn::ease(float t) const { return 1.f - std::cos(t * 1.57079632679f); }

}  // namespace rv
