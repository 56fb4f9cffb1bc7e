#pragma once
// A layer filled with one colour: a quad of its content size in its own space. Its colour and
// opacity are the node's (setColor / setOpacity); an action fading it works as on any node.
#include "engine/scene/Layer.h"

namespace rv {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

    // The colour the quad is drawn with for a given draw state.
    Color4B quadColor(const DrawState& state) const;

protected:
    LayerColor() = default;
};

}  // namespace rv
