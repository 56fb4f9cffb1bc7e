#pragma once
// A timed shake: the target jumps to a random offset from where it stood when the shake started,
// about every 5 % of the duration (some 20 jumps whatever the length), and stands still in
// between. When the shake ends or is stopped the target is put back where it started.
//
// A shake started while another is still moving the same node records the moved position as its
// start, so the node ends wherever the later shake found it.
//
// Offsets are in the target's parent space (design points). Shakes cannot be reversed or copied.
#include "engine/scene/ActionInterval.h"

// A uniform random value from min to max, both included, drawn from lrand48(). The draw is
// converted to float before scaling, so the largest draws round up to exactly max.
float fgRangeRand(float min, float max);

class ShakeAction : public rv::ActionInterval {
public:
    // Autoreleased; strength is the largest offset on both axes.
    static ShakeAction* actionWithDuration(float duration, float strength);
    static ShakeAction* actionWithDuration(float duration, float strengthX, float strengthY);

    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(rv::Node* target) override;
    void update(float t) override;
    void stop() override;

    // A shake has no meaningful reverse or copy: both give null.
    ShakeAction* reverse() const { return nullptr; }
    ShakeAction* clone() const { return nullptr; }

    float getStrengthX() const { return strengthX; }
    float getStrengthY() const { return strengthY; }
    float getInitialX() const { return initialX; }
    float getInitialY() const { return initialY; }

private:
    ShakeAction() = default;

    float sinceJump = 0.f;
    float lastTime = 0.f;
    float initialX = 0.f;
    float initialY = 0.f;
    float strengthX = 0.f;
    float strengthY = 0.f;
};
