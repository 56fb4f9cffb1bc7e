#pragma once
// Slow at both ends: t^rate over each half, mirrored.
#include "engine/actions/ActionEase.h"

namespace rv {

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    float getRate() const { return _rate; }

private:
    EaseInOut() = default;
    float _rate = 1.f;
};

}  // namespace rv
