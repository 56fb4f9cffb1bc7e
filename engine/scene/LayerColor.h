#pragma once
// A layer filled with one colour: a quad of its content size in its own space. Its colour and
// opacity are the node's (setColor / setOpacity); an action fading it works as on any node.
//
// The quad is drawn through a hook (setQuadDrawer) that the platform host installs when it opens
// its output, windowed or headless: the scene layer stays free of the renderer's internals, and
// where no host runs (scene tests without a renderer) nothing is drawn.
#include <functional>

#include "engine/scene/Layer.h"

namespace rv {

class LayerColor : public Layer {
public:
    // Draws a filled rectangle (0, 0, size) through `world` in `color` (alpha already multiplied by
    // the displayed opacity).
    using QuadDrawer =
        std::function<void(Renderer& renderer, const AffineTransform& world, const Size& size, const Color4B& color)>;

    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

    // The colour the quad is drawn with for a given draw state.
    Color4B quadColor(const DrawState& state) const;

    static void setQuadDrawer(QuadDrawer drawer);
    static const QuadDrawer& getQuadDrawer();

protected:
    LayerColor() = default;
};

}  // namespace rv
