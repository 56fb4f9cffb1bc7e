#pragma once
// Runs actions one after another. Each child starts when the one before it ends (so a MoveBy
// starts from where the previous child left the target), and the overshoot of the frame that
// ended one child is handed to the next: the children's durations add up exactly.
#include <type_traits>
#include <vector>

#include "engine/scene/ActionInterval.h"

namespace rv {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first null, as the trailing nullptr
    // of the classic call does.
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double time) override;

private:
    Sequence() = default;
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts;  // start time of each child, seconds from the sequence's start
    size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace rv
