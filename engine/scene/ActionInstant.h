#pragma once
// An action that happens at once: its update(1) runs on the first step after it starts (or, in a
// sequence, the moment the sequence reaches it).
#include "engine/scene/FiniteTimeAction.h"

namespace rv {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    void advanceTo(double time) override;

protected:
    ActionInstant() = default;

private:
    bool _done = false;
};

}  // namespace rv
