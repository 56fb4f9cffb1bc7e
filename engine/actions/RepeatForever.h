#pragma once
// Runs an action again and again until stopped; never done. An inner action of zero duration
// runs once per frame (not endlessly within one frame).
#include "engine/scene/ActionInterval.h"

namespace rv {

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void advanceTo(double time) override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

private:
    RepeatForever() = default;
    RefPtr<FiniteTimeAction> _inner;
    double _innerStart = 0.0;
};

}  // namespace rv
