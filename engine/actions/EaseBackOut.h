#pragma once
// Overshoots the end a little and settles back (the usual 1.70158 overshoot).
#include "engine/actions/ActionEase.h"

namespace rv {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) const override;

private:
    EaseBackOut() = default;
};

}  // namespace rv
