#pragma once
// Plays an Animation on a Sprite: frame i shows from its start time (the sum of the earlier
// frames' delays) until the next frame's; the last frame stays after the end unless the animation
// restores the original frame. Duration = one play x loops. On another kind of node it does
// nothing but take its time.
#include "engine/base/Ref.h"
#include "engine/scene/ActionInterval.h"

namespace rv {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Retains the animation. A null animation gives an action of zero duration.
    static Animate* create(Animation* animation);
    Animation* getAnimation() const { return _animation.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;

private:
    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    int _shownIndex = -1;
};

}  // namespace rv
