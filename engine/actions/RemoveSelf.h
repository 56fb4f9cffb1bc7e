#pragma once
// At once, removes the target from its parent, with clean-up of its actions and schedules.
#include "engine/scene/ActionInstant.h"

namespace rv {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;

private:
    RemoveSelf() = default;
};

}  // namespace rv
