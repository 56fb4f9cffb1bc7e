#pragma once
// Slow start, fast end: progress t^rate.
#include "engine/actions/EaseRate.h"

namespace rv {

class EaseIn : public EaseRate {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    EaseIn() = default;
};

}  // namespace rv
