#pragma once
// Animations by name, retained until removed. One instance for the process.
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace rv {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();
    // Replaces any animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null (and a log line) when unknown.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll() { _animations.clear(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace rv
