#pragma once
// Fades the out scene to a colour (black by default) over the first half, then the in scene up
// from it over the second half. Only one of the scenes shows at a time, under the colour.
#include "engine/base/Color.h"
#include "engine/scene/TransitionScene.h"

namespace rv {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    // Opacity of the colour over the scenes, 0..255.
    uint8_t getOverlayOpacity() const;
    bool isShowingInScene() const { return _showIn; }

protected:
    void onProgress(float t) override;
    void drawScenes(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

private:
    TransitionFade() = default;
    RefPtr<LayerColor> _overlay;
    bool _showIn = false;
};

}  // namespace rv
