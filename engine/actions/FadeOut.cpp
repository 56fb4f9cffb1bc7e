/*
 * Builds a FadeTo whose end opacity is fixed at 0.
 */
#include "engine/actions/FadeOut.h"

namespace rv {

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithOpacity(duration, 0);
    a->autorelease();
    return a;
}

}  // namespace rv
