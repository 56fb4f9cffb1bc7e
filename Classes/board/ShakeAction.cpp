#include "ShakeAction.h"

#include <cstdlib>

#include "engine/scene/Node.h"

float fgRangeRand(float min, float max) {
    // float(lrand48()) rounds the top draws to 2^31, which is how max itself can come out.
    float draw = static_cast<float>(lrand48());
    return (draw / 2147483648.f) * (max - min) + min;
}

ShakeAction* ShakeAction::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

ShakeAction* ShakeAction::actionWithDuration(float duration, float strengthX, float strengthY) {
    auto* action = new ShakeAction();
    if (!action->initWithDuration(duration, strengthX, strengthY)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool ShakeAction::initWithDuration(float duration, float sx, float sy) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    strengthX = sx;
    strengthY = sy;
    return true;
}

void ShakeAction::startWithTarget(rv::Node* target) {
    ActionInterval::startWithTarget(target);
    sinceJump = 0.f;
    lastTime = 0.f;
    initialX = target ? target->getPositionX() : 0.f;
    initialY = target ? target->getPositionY() : 0.f;
}

void ShakeAction::update(float t) {
    sinceJump += t - lastTime;
    // Compared as double: 0.05f lies just above the double 0.05, so a gathered time of exactly
    // 0.05f (three frames of a 1 s shake) already jumps.
    if (static_cast<double>(sinceJump) > 0.05) {
        sinceJump = 0.f;
        float dx = fgRangeRand(-strengthX, strengthX);
        float dy = fgRangeRand(-strengthY, strengthY);
        if (_target) _target->setPosition(initialX + dx, initialY + dy);
    }
    lastTime = t;
}

void ShakeAction::stop() {
    if (_target) _target->setPosition(initialX, initialY);
    ActionInterval::stop();
}
