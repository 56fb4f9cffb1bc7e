#pragma once
// Base of the eases shaped by one exponent (EaseIn, EaseOut, EaseInOut): they differ only in
// their curve, so the rate and the factory live here once.
#include "engine/actions/ActionEase.h"

namespace rv {

class EaseRate : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    EaseRate() = default;
    // As ActionEase::autoreleasedAround, with the exponent the curve uses.
    template <class E>
    static E* autoreleasedAround(E* fresh, ActionInterval* action, float rate) {
        fresh->_rate = rate;
        return ActionEase::autoreleasedAround(fresh, action);
    }

    float _rate = 1.f;
};

}  // namespace rv
