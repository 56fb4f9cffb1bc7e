#pragma once
// Turns the target by an angle in degrees (clockwise positive) over a duration.
#include "engine/scene/ActionInterval.h"

namespace rv {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    float _start = 0.f;
    float _delta = 0.f;
};

}  // namespace rv
