#pragma once
// Moves the target to a position (design points, parent space) over a duration.
#include "engine/actions/MoveBy.h"

namespace rv {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    MoveTo() = default;
    Vec2 _end;
};

}  // namespace rv
