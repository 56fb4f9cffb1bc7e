#pragma once
// Fast start, slow end: progress t^(1/rate).
#include "engine/actions/ActionEase.h"

namespace rv {

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    float getRate() const { return _rate; }

private:
    EaseOut() = default;
    float _rate = 1.f;
};

}  // namespace rv
