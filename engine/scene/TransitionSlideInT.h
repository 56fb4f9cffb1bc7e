#pragma once
// The in scene slides down from above the screen while the out scene slides out at the bottom,
// both eased out (rate 2), the in scene ending exactly at (0, 0).
#include "engine/scene/TransitionScene.h"

namespace rv {

class TransitionSlideInT : public TransitionScene {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);

protected:
    void onProgress(float t) override;

private:
    TransitionSlideInT() = default;
};

}  // namespace rv
