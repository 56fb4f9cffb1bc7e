/*
 * Fills a rectangle with the node's own colour and opacity, through a drawing function that all
 * layers share. The create and init variants end in the initWithColor that takes a size, which
 * splits the given colour into node colour and opacity. At draw time the combined state is joined
 * into one colour again and passed on.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"

namespace rv {
namespace {
LayerColor::QuadDrawer& drawerSlot() {
    static LayerColor::QuadDrawer drawer;
    return drawer;
}
}  // namespace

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
    Size s = Director::getInstance()->getVisibleSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init sets the visible size, so the requested size has to be set after it.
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
    const QuadDrawer& drawer = drawerSlot();
    // Calling an empty std::function would throw, so a layer without an installed drawer draws
    // nothing.
    if (drawer && state.opacity > 0) drawer(renderer, world, getContentSize(), quadColor(state));
}

void LayerColor::setQuadDrawer(QuadDrawer drawer) { drawerSlot() = std::move(drawer); }

const LayerColor::QuadDrawer& LayerColor::getQuadDrawer() { return drawerSlot(); }

}  // namespace rv
