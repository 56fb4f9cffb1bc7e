/*
 * Keeps animations in a map by name; getAnimation() hands out a borrowed pointer, so a caller that
 * needs it past removal or replacement must retain it.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/base/Log.h"
#include "engine/scene/Animation.h"

namespace rv {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache instance;
    return &instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // A null animation is ignored and leaves an existing entry in place.
    if (animation) _animations[name] = RefPtr<Animation>(animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    if (it != _animations.end()) return it->second.get();
    logE("animation_cache", "no animation named \"" + name + "\"");
    return nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

}  // namespace rv
