#pragma once
// Fades the target's own opacity from its current value down to fully transparent over a duration.
#include "engine/actions/FadeTo.h"

namespace rv {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    FadeOut() = default;
};

}  // namespace rv
