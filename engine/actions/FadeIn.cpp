/*
 * Builds a FadeTo whose end opacity is fixed at 255.
 */
#include "engine/actions/FadeIn.h"

namespace rv {

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithOpacity(duration, 255);
    a->autorelease();
    return a;
}

}  // namespace rv
