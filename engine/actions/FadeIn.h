#pragma once
// Fades the target's own opacity from its current value up to fully opaque over a duration.
#include "engine/actions/FadeTo.h"

namespace rv {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    FadeIn() = default;
};

}  // namespace rv
