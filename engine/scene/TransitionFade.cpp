/*
 * Covers the scenes with a full-colour layer whose opacity rises and falls with the progress, and
 * switches the scene drawn beneath it at the half-way point. The layer is held rather than added
 * as a child, so drawScenes() draws it explicitly, after the scene it has to cover.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/LayerColor.h"
#include "engine/scene/SceneServices.h"

namespace rv {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->_overlay = LayerColor::create(Color4B(color, 0));
    t->_overlay->setPosition(SceneServices::get().getVisibleOrigin());
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade() = default;

uint8_t TransitionFade::getOverlayOpacity() const { return _overlay->getOpacity(); }

void TransitionFade::onProgress(float t) {
    // Up to full colour at the half-way point, the scenes swap under it, then back down.
    _showIn = t >= 0.5f;
    // At t = 0.25 and t = 0.75 the cover is 0.5, giving opacity 128; at t = 0.5 it is 1, giving
    // 255.
    float cover = t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
    _overlay->setOpacity(uint8_t(std::clamp(std::lround(cover * 255.f), 0L, 255L)));
}

void TransitionFade::drawScenes(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    Scene* shown = _showIn ? _inScene.get() : _outScene.get();
    if (shown) shown->visit(renderer, world, state);
    _overlay->visit(renderer, world, state);
}

}  // namespace rv
