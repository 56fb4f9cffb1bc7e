/*
 * Draws one rectangle of the node's size, splitting the creation colour into the node's colour and
 * opacity and joining them again from the draw state, so that what the parents cascade is
 * included.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/SceneServices.h"

namespace rv {

LayerColor* LayerColor::create() {
    auto* l = new LayerColor();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = SceneServices::get().getVisibleSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The call must stay qualified: the virtual init() leads back here through initWithColor()
    // without end.
    Layer::init();
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

Color4B LayerColor::quadColor(const DrawState& state) const {
    return Color4B(state.color, state.opacity);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    // The rectangle starts at the node's own origin and `world` places it. At opacity 0, as with
    // plain create(), nothing is sent to the renderer.
    if (state.opacity > 0) renderer.drawSolidRect(world, Rect(Vec2(), getContentSize()), quadColor(state));
}

}  // namespace rv
