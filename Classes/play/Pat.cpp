/*
 * Moves and animates the explorer through engine actions, with a state that decides only whether
 * the idle loop renews itself. The factories return a bare sprite, so initAnims() has to run
 * before the other animated methods, which play what it builds. Each idle step ends in update(),
 * which starts the next while the state is PAT_IDLE. Panic, the run and the spin stop every action
 * first, so no step of the old loop wakes up beside them.
 */
#include "Pat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FMODWrapper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Animate.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "Pat";

// A draw from [lo, hi): the 31-bit draw divided by 2^31 never reaches 1, but the product can
// round up to `hi` in single precision, so the top is pulled back below it.
float randomBetween(float lo, float hi) {
    const double unit = double(lrand48()) / 2147483648.0;
    float value = float(lo + unit * (double(hi) - double(lo)));
    if (value >= hi) value = std::nextafter(hi, lo);
    return value;
}

float centreX() {
    rv::Director* director = rv::Director::getInstance();
    return director->getVisibleSize().width / 2.f + director->getVisibleOrigin().x;
}

rv::Animation* buildAnimation(const std::vector<std::string>& names, float delay, unsigned loops) {
    std::vector<rv::SpriteFrame*> frames;
    frames.reserve(names.size());
    rv::SpriteFrameCache* cache = rv::SpriteFrameCache::getInstance();
    for (const std::string& name : names) {
        // A name the cache does not know is skipped, so the animation gets shorter by one delay
        // instead of failing.
        if (rv::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    rv::Animation* animation = rv::Animation::createWithSpriteFrames(frames, delay, loops);
    animation->setRestoreOriginalFrame(true);
    return animation;
}

std::vector<std::string> numberedNames(const char* format, int first, int last) {
    std::vector<std::string> names;
    char name[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, format, i);
        names.emplace_back(name);
    }
    return names;
}

}  // namespace

Pat* Pat::createWithSpriteFrameName(const std::string& name) {
    rv::SpriteFrame* frame = rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        rv::logE(kTag, "Invalid spriteFrameName: " + name);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Pat* Pat::createWithSpriteFrame(rv::SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* pat = new Pat();
    if (!pat->initWithSpriteFrame(frame)) {
        pat->release();
        return nullptr;
    }
    pat->autorelease();
    return pat;
}

void Pat::initAnims() {
    idleAnim = buildAnimation(numberedNames("Idle_f%02d.png", 0, 15), 0.1f, 1);

    std::vector<std::string> pickupNames;
    // The 21 entries at 0.1 s make 2.1 s, and the repeated 8 holds that frame for 0.4 s.
    for (int index : {0, 1, 2, 3, 2, 3, 2, 4, 5, 6, 7, 8, 8, 8, 8, 2, 3, 2, 3, 2, 0}) {
        char name[16];
        std::snprintf(name, sizeof name, "PU_%1d.png", index);
        pickupNames.emplace_back(name);
    }
    pickupAnim = buildAnimation(pickupNames, 0.1f, 1);

    const std::vector<std::string> runNames = numberedNames("Run_F%02d.png", 1, 14);
    // Both are timed to the moves they go with: 14 frames * 0.0357 s * 3 loops is about 1.5 s for
    // the run to the chest, and 14 * 0.071 s about 1.0 s for the walk in.
    runAnim = buildAnimation(runNames, 0.0357f, 3);
    enterAnim = buildAnimation(runNames, 0.071f, 1);
    panicAnim = buildAnimation(numberedNames("Pf_%02d.png", 1, 12), 0.071f, 1);

    runIdleStep();
}

void Pat::update() {
    if (state != PAT_IDLE) return;
    runIdleStep();
}

void Pat::runIdleStep() {
    // The next step is started from the end of this one rather than by a repeating action, so that
    // every pause is a fresh draw.
    runAction(rv::Sequence::create(rv::DelayTime::create(randomBetween(1.5f, 5.0f)),
                                   rv::Animate::create(idleAnim.get()),
                                   rv::CallFunc::create([this] { update(); }), nullptr));
}

void Pat::enterTheTemple() {
    runAction(rv::Spawn::createWithTwoActions(rv::MoveTo::create(1.0f, rv::Vec2(centreX(), 65.f)),
                                              rv::Animate::create(enterAnim.get())));
}

void Pat::panic() {
    stopAllActions();
    state = PAT_PANIC;
    runAction(rv::Animate::create(panicAnim.get()));
    // Runs beside the panic frames, which last 12 * 0.071 = 0.85 s and so are over before the
    // shortest delay. The state goes back to PAT_IDLE only after the idle frames have played as
    // well, 16 * 0.1 = 1.6 s more.
    runAction(rv::Sequence::create(rv::DelayTime::create(randomBetween(3.5f, 5.0f)),
                                   rv::Animate::create(idleAnim.get()), rv::CallFunc::create([this] {
                                       state = PAT_IDLE;
                                       update();
                                   }),
                                   nullptr));
}

void Pat::runToTreasure() {
    // Also drops the callback a recent panic() left pending, which would otherwise set PAT_IDLE
    // during the run.
    stopAllActions();
    state = PAT_RUNNING;
    runAction(rv::Spawn::createWithTwoActions(rv::MoveTo::create(1.5f, rv::Vec2(centreX(), 925.f)),
                                              rv::Animate::create(runAnim.get())));
}

void Pat::spin() {
    FMODWrapper::getInstance()->createEventInstanceAndStart(SoundEvent::TreasureOption);
    stopAllActions();
    // Nothing here leads back to PAT_IDLE. Setting that state later does not restart the idle loop
    // by itself; update() has to be called too.
    state = PAT_PICKUP;
    runAction(rv::Animate::create(pickupAnim.get()));
}
