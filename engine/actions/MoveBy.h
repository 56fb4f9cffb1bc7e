#pragma once
// Moves the target by a vector (design points) over a duration, from where it is at the start.
#include "engine/base/Vec2.h"
#include "engine/scene/ActionInterval.h"

namespace rv {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    Vec2 _delta;
    Vec2 _start;
};

}  // namespace rv
