#pragma once
// An action spread over a duration. Game actions (a shake) derive from it and override update(t)
// and, to capture a start state, startWithTarget (calling the base first).
#include "engine/scene/FiniteTimeAction.h"

namespace rv {

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    // Seconds since the start, accumulated in double precision.
    double getElapsed() const { return _elapsed; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Calls update() with time / duration, exactly 1 once time is within kTimeEpsilon of the end.
    void advanceTo(double time) override;

protected:
    ActionInterval() = default;
    double _elapsed = 0.0;
};

}  // namespace rv
