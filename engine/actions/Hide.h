#pragma once
// At once, hides the target.
#include "engine/scene/ActionInstant.h"

namespace rv {

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;

private:
    Hide() = default;
};

}  // namespace rv
