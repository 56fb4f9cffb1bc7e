#pragma once
// At once, puts the target at a position (parent space).
#include "engine/base/Vec2.h"
#include "engine/scene/ActionInstant.h"

namespace rv {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;

private:
    Place() = default;
    Vec2 _position;
};

}  // namespace rv
