#include "engine/actions/EaseSineOut.h"

#include <cmath>

namespace rv {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* a = new EaseSineOut();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

float EaseSineOut::ease(float t) const { return std::sin(t * 1.57079632679f); }

}  // namespace rv
