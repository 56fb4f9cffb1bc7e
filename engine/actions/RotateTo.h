#pragma once
// Turns the target to an angle in degrees over a duration. The turn is the destination minus the
// start angle reduced to one turn, folded once into [-180, 180]: the short way for ordinary
// angles, while a destination several turns away (a spinning coin) still spins many times.
#include "engine/actions/RotateBy.h"

namespace rv {

class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;

private:
    RotateTo() = default;
    float _destination = 0.f;
};

}  // namespace rv
