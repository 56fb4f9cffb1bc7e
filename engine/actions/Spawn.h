#pragma once
// Runs actions side by side, all starting together; it lasts as long as the longest.
#include <vector>

#include "engine/scene/ActionInterval.h"

namespace rv {

class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b, nullptr): the list ends at the first null.
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double time) override;

private:
    Spawn() = default;
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
};

}  // namespace rv
