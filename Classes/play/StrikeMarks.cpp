/*
 * Draws the row of strike marks and animates just those whose state changes. initMarks() builds
 * the sprites once, with the guard hidden. show() then compares the requested state with the one
 * it stored last time, has place() shift the row when the guard comes or goes, and hands each
 * changed mark to crack(), mend() or hold(). Those three end in runChange(), which keeps one
 * tagged change action per mark.
 */
#include "StrikeMarks.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kWhole = "strikeMark.png";
constexpr const char* kCracked = "strikeMark_cracked.png";
constexpr const char* kGuard = "strikeMark_guard.png";
constexpr int kChangeTag = 0x57a1;
constexpr float kJolt = 0.1f;  // each half of a mark's jolt when it changes

void setFrame(rv::Sprite* mark, const char* name) {
    if (rv::SpriteFrame* frame = rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        mark->setSpriteFrame(frame);
}

// A change may arrive while the last one is still running, so the old action is stopped and the
// scale reset first; otherwise a mark caught mid-jolt would start from a swollen size. Mending
// passes 0, so the mark grows from nothing.
void runChange(rv::Sprite* mark, rv::Action* change, float startScale = 1.f) {
    mark->stopActionByTag(kChangeTag);
    mark->setScale(startScale * StrikeMarks::kMarkScale);
    change->setTag(kChangeTag);
    mark->runAction(change);
}

}  // namespace

StrikeMarks* StrikeMarks::create() {
    auto* node = new StrikeMarks();
    if (!node->initMarks()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool StrikeMarks::initMarks() {
    if (!rv::Node::init()) return false;
    setTraceName("StrikeMarks");
    for (int i = 0; i < kMarks; ++i) {
        rv::Sprite* mark = rv::Sprite::createWithSpriteFrameName(kWhole);
        if (!mark) return false;
        mark->setScale(kMarkScale);
        addChild(mark, 0);
        marks.push_back(mark);
    }
    guard = rv::Sprite::createWithSpriteFrameName(kGuard);
    if (!guard) return false;
    guard->setScale(kMarkScale);
    guard->setVisible(false);
    addChild(guard, 0);
    place();
    return true;
}

rv::Sprite* StrikeMarks::mark(int i) const {
    return i >= 0 && i < int(marks.size()) ? marks[size_t(i)] : nullptr;
}

rv::Rect StrikeMarks::getRowBox() const {
    const rv::Size mark = guard->getContentSize() * kMarkScale;
    // The guard's place is counted whether or not it is shown. With a scaled mark 40 wide the
    // width is 3 * 36 + 40 = 148, from 128 left of the node's position to 20 right of it.
    const float width = kGap * float(kMarks) + mark.width;
    const rv::Vec2 at = getPosition();
    return rv::Rect(at.x - width + mark.width / 2.f, at.y - mark.height / 2.f, width, mark.height);
}

void StrikeMarks::place() {
    // From the right: the node's position is the rightmost mark's centre, the Elephant's when
    // it is shown, so the row grows to the left and keeps its right end.
    const int first = guarded ? 1 : 0;
    // Unguarded, the centres fall at -72, -36 and 0; guarded, at -108, -72 and -36, which leaves 0
    // to the guard.
    for (int i = 0; i < kMarks; ++i)
        marks[size_t(i)]->setPosition(-kGap * float(kMarks - 1 - i + first), 0.f);
    guard->setPosition(0.f, 0.f);
    guard->setVisible(guarded);
}

void StrikeMarks::show(int strikes, bool isGuarded, bool guardHeld) {
    strikes = std::clamp(strikes, 0, kMarks);
    if (isGuarded != guarded) {
        guarded = isGuarded;
        place();
    }
    // Strikes crack from the right: with n counted, the last n marks are cracked.
    for (int i = 0; i < kMarks; ++i) {
        // cracked holds the previous count until the loop is done. Going from 1 strike to 2, mark
        // 2 was cracked already and mark 1 alone changes; going back to 0 mends both.
        const bool wasCracked = i >= kMarks - cracked;
        const bool isCracked = i >= kMarks - strikes;
        if (isCracked && !wasCracked) crack(marks[size_t(i)]);
        if (!isCracked && wasCracked) mend(marks[size_t(i)], kWhole);
    }
    cracked = strikes;
    const bool nowHeld = guarded && guardHeld;
    if (nowHeld && !held) hold(guard);
    // Losing the guard also counts as no longer held, so its grey is cleared while it is hidden
    // and the next guard starts white.
    if (!nowHeld && held) mend(guard, kGuard);
    held = nowHeld;
}

void StrikeMarks::crack(rv::Sprite* mark) {
    setFrame(mark, kCracked);
    runChange(mark, rv::Sequence::create(rv::ScaleTo::create(kJolt, 1.3f * kMarkScale),
                                         rv::ScaleTo::create(kJolt, kMarkScale), nullptr));
}

void StrikeMarks::hold(rv::Sprite* mark) {
    // Struck and standing: a flash of light, then the grey of a spent idol.
    const rv::Color3B grey(kHeldGrey, kHeldGrey, kHeldGrey);
    mark->setColor(rv::Color3B(255, 255, 255));
    runChange(mark, rv::Sequence::create(rv::ScaleTo::create(kJolt, 1.2f * kMarkScale),
                                         rv::ScaleTo::create(kJolt, kMarkScale),
                                         rv::TintTo::create(0.4f, grey.r, grey.g, grey.b), nullptr));
}

void StrikeMarks::mend(rv::Sprite* mark, const char* frame) {
    setFrame(mark, frame);
    mark->setColor(rv::Color3B(255, 255, 255));
    runChange(mark, rv::ScaleTo::create(0.3f, kMarkScale), 0.f);
}
