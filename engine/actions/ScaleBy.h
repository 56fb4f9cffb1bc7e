#pragma once
// Multiplies the target's scale by x / y factors over a duration.
#include "engine/actions/ScaleTo.h"

namespace rv {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    ScaleBy() = default;
    float _factorX = 1.f, _factorY = 1.f;
};

}  // namespace rv
