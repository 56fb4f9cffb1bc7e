/*
 * Places both scenes one design height apart and moves them down together, following the square
 * root of the progress.
 */
#include "engine/scene/TransitionSlideInT.h"

#include <cmath>

#include "engine/scene/SceneServices.h"

namespace rv {

TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene) {
    auto* t = new TransitionSlideInT();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionSlideInT::onProgress(float t) {
    const float height = SceneServices::get().getDesignSize().height;
    // At t = 0.25 the eased value is 0.5, so the in scene sits half a height up and the out scene
    // half a height down.
    const float eased = t >= 1.f ? 1.f : std::pow(t, 1.f / 2.f);  // ease-out, rate 2
    const float travelled = height * eased;
    _inScene->setPosition(0.f, height - travelled);
    if (_outScene) _outScene->setPosition(0.f, -travelled);
}

}  // namespace rv
