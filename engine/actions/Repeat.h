#pragma once
// Runs an action a given number of times back to back (each run restarts it on the target, so a
// MoveBy repeated three times moves three times as far). Overshoot carries into the next run.
#include "engine/scene/ActionInterval.h"

namespace rv {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double time) override;

private:
    Repeat() = default;
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    unsigned _completed = 0;
    bool _innerRunning = false;
};

}  // namespace rv
