#pragma once
// Slow at both ends: t^rate over each half, mirrored.
#include "engine/actions/EaseRate.h"

namespace rv {

class EaseInOut : public EaseRate {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    EaseInOut() = default;
};

}  // namespace rv
