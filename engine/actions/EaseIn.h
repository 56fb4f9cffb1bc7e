#pragma once
// Slow start, fast end: progress t^rate.
#include "engine/actions/ActionEase.h"

namespace rv {

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    float getRate() const { return _rate; }

private:
    EaseIn() = default;
    float _rate = 1.f;
};

}  // namespace rv
