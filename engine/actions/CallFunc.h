#pragma once
// Calls a function once. The function may stop the running actions, remove the target or replace
// the scene: the action manager keeps the action and its target alive until the call returns.
#include <functional>

#include "engine/scene/ActionInstant.h"

namespace rv {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

private:
    CallFunc() = default;
    std::function<void()> _fn;
};

}  // namespace rv
