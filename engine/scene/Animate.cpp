/*
 * Maps the action's progress to a frame index and shows that frame on the target sprite when the
 * index changes. startWithTarget() saves the sprite's frame before the first update() can
 * overwrite it, and stop() puts it back if the animation asks for that.
 */
#include "engine/scene/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace rv {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    a->_animation = RefPtr<Animation>(animation);
    float loops = animation ? float(std::max(1u, animation->getLoops())) : 0.f;
    a->initWithDuration(animation ? animation->getDuration() * loops : 0.f);
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so a restarted action sets its frame even if it ended on that same
    // one.
    _shownIndex = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    _originalFrame = RefPtr<SpriteFrame>(sprite ? sprite->getSpriteFrame() : nullptr);
    update(0.f);
}

void Animate::stop() {
    if (_animation && _animation->getRestoreOriginalFrame() && _originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setSpriteFrame(_originalFrame.get());
    }
    _originalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite || !_animation || _animation->getFrames().empty()) return;
    const auto& frames = _animation->getFrames();
    const float total = _animation->getTotalDelayUnits();
    const unsigned loops = std::max(1u, _animation->getLoops());

    int index = int(frames.size()) - 1;
    // At t = 1 fmod would wrap to 0 and show the first frame, so the end keeps the last index, as
    // does an animation with no delay units. Example: 4 one-unit frames, 3 loops and t = 0.5 give
    // 6 units, 2 within the play, hence index 2.
    if (t < 1.f && total > 0.f) {
        // Position within the current play, in delay units.
        double units = double(std::max(t, 0.f)) * loops * total;
        double within = std::fmod(units, double(total));
        double start = 0.0;
        for (size_t i = 0; i < frames.size(); ++i) {
            double end = start + frames[i].delayUnits;
            if (within < end - 1e-9) {
                index = int(i);
                break;
            }
            start = end;
        }
    }
    if (index != _shownIndex) {
        _shownIndex = index;
        sprite->setSpriteFrame(frames[size_t(index)].spriteFrame.get());
    }
}

}  // namespace rv
