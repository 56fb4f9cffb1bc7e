#pragma once
// An action with a known duration in seconds: everything but RepeatForever.
#include "engine/scene/Action.h"

namespace rv {

class FiniteTimeAction : public Action {
public:
    // Completion is decided with this tolerance (seconds) so that a duration reached by summing
    // frame steps (66 x 1/60 s for 1.1 s) completes on that frame and not one later.
    static constexpr double kTimeEpsilon = 1e-6;

    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d < 0.f ? 0.f : d; }

    // Moves the action to `time` seconds after its start (0 <= time; time >= duration finishes
    // it). Composite actions hand their children exact local times through this, so a long
    // sequence does not drift by rounding progress fractions.
    virtual void advanceTo(double time) = 0;

protected:
    FiniteTimeAction() = default;
    float _duration = 0.f;
};

}  // namespace rv
