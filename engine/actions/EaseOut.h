#pragma once
// Fast start, slow end: progress t^(1/rate).
#include "engine/actions/EaseRate.h"

namespace rv {

class EaseOut : public EaseRate {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    EaseOut() = default;
};

}  // namespace rv
