/*
 * Rebuilds a set of coin sprites from nothing at each refresh, taking gold and prices from the
 * stats and the place and size of each niche from its idol. The node keeps no state beyond its
 * children, so the marks go stale as soon as gold, ownership or an idol's position changes.
 * Emptying the node first keeps repeated refreshes from stacking coins.
 */
#include "AffordableMarks.h"

#include "Idol.h"
#include "PlayerStats.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kMarkScale = 0.24f;
constexpr float kMarkPulseScale = 0.29f;
constexpr float kMarkPulseSeconds = 0.6f;
// From the idol's centre to the lower right of its niche, in parts of the idol's size.
constexpr float kMarkDx = 0.38f;
constexpr float kMarkDy = -0.36f;

}  // namespace

AffordableMarks* AffordableMarks::create() {
    auto* marks = new AffordableMarks();
    if (!marks->init()) {
        delete marks;
        return nullptr;
    }
    marks->autorelease();
    marks->setTraceName("AffordableMarks");
    return marks;
}

void AffordableMarks::refresh(const std::array<Idol*, 10>& idols, const PlayerStats& stats) {
    removeAllChildren();
    const int gold = stats.numberOfCoinsCollected();
    for (int id = 0; id < int(idols.size()); ++id) {
        Idol* idol = idols[size_t(id)];
        if (!idol || id == PlayerStats::kMonkey || idol->isAvailable()) continue;
        // A price equal to the gold still earns a mark, the same limit PayForIdol uses.
        if (stats.idols[size_t(id)].cost > gold) continue;
        rv::Sprite* mark = rv::Sprite::createWithSpriteFrameName("coin_full.png");
        if (!mark) continue;
        const rv::Size size = idol->getBoundingBox().size;
        // An idol box of 200 x 100 puts the coin 76 right of and 36 below the idol's position.
        mark->setPosition(idol->getPosition() + rv::Vec2(size.width * kMarkDx, size.height * kMarkDy));
        mark->setScale(kMarkScale);
        mark->runAction(rv::RepeatForever::create(
            rv::Sequence::create(rv::ScaleTo::create(kMarkPulseSeconds, kMarkPulseScale),
                                 rv::ScaleTo::create(kMarkPulseSeconds, kMarkScale), nullptr)));
        addChild(mark, 0, id);
    }
}
