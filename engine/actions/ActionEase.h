#pragma once
// Wraps an interval action and reshapes its progress curve: the inner action sees ease(t)
// instead of t, as an exact local time so composite inner actions (a sequence) stay exact too.
#include "engine/scene/ActionInterval.h"

namespace rv {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

    // The curve: 0 -> 0 and 1 -> 1; it may leave [0, 1] in between (back-out overshoots).
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    // The tail of every ease factory: `fresh` (just made with new, one reference) wraps `action`
    // and goes to the autorelease pool; without an inner action it is deleted and null returned.
    template <class E>
    static E* autoreleasedAround(E* fresh, ActionInterval* action) {
        if (!fresh->initWithAction(action)) {
            delete fresh;
            return nullptr;
        }
        fresh->autorelease();
        return fresh;
    }
    RefPtr<ActionInterval> _inner;
};

}  // namespace rv
