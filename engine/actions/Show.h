#pragma once
// At once, makes the target visible.
#include "engine/scene/ActionInstant.h"

namespace rv {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;

private:
    Show() = default;
};

}  // namespace rv
