#pragma once
// Does nothing for a duration: the wait in a sequence.
#include "engine/scene/ActionInterval.h"

namespace rv {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

private:
    DelayTime() = default;
};

}  // namespace rv
