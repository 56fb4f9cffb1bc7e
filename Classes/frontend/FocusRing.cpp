/*
 * Makes four hidden copies of one bracket picture, turned to form a frame, and moves them round
 * whatever box showHighlight is given; hideHighlight puts them out again. The opacity pulse runs
 * on the ring itself and reaches the corners by cascade, so all four glow in step. Hiding stops
 * the pulse by its tag, which lets the next showing start a new one.
 */
#include "FocusRing.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kPulseTag = 71;
constexpr float kPulseSeconds = 0.6f;
constexpr uint8_t kPulseLow = 150;
}  // namespace

FocusRing* FocusRing::create(const std::string& screen) {
    auto* ring = new FocusRing();
    if (!ring->initRing(screen)) {
        delete ring;
        return nullptr;
    }
    ring->autorelease();
    return ring;
}

FocusRing* FocusRing::attach(rv::Node* screen, const std::string& name) {
    FocusRing* ring = create(name);
    if (ring && screen) screen->addChild(ring, kZOrder);
    return ring;
}

bool FocusRing::initRing(const std::string& screen) {
    if (!initWithScreen(screen)) return false;
    setCascadeOpacityEnabled(true);
    // The frame's corner is its top-left; each bracket is the same picture turned clockwise.
    const float turns[4] = {0.f, 90.f, 180.f, 270.f};
    for (size_t i = 0; i < _corners.size(); ++i) {
        rv::Sprite* corner = rv::Sprite::create(kCornerImage);
        if (!corner) return false;
        corner->setAnchorPoint({0.f, 1.f});
        corner->setRotation(turns[i]);
        corner->setVisible(false);
        addChild(corner);
        _corners[i] = corner;
    }
    return true;
}

void FocusRing::showHighlight(const rv::Rect& box) {
    _box = box;
    // The bracket is drawn kArtInset inside its picture, so the picture goes 14 + 10 = 24 points
    // out: a box from x 100 to 300 puts the sprites at 76 and 324.
    const float out = kOutset + kArtInset;
    const float x0 = box.getMinX() - out, x1 = box.getMaxX() + out;
    const float y0 = box.getMinY() - out, y1 = box.getMaxY() + out;
    _corners[0]->setPosition(x0, y1);
    _corners[1]->setPosition(x1, y1);
    _corners[2]->setPosition(x1, y0);
    _corners[3]->setPosition(x0, y0);
    // A ring already showing only moves; running on would stack a second pulse on the first.
    if (_corners[0]->isVisible()) return;
    for (rv::Sprite* corner : _corners) corner->setVisible(true);
    setOpacity(255);
    rv::Action* pulse = rv::RepeatForever::create(rv::Sequence::create(
        rv::FadeTo::create(kPulseSeconds, kPulseLow), rv::FadeTo::create(kPulseSeconds, 255), nullptr));
    pulse->setTag(kPulseTag);
    runAction(pulse);
}

void FocusRing::hideHighlight() {
    stopActionByTag(kPulseTag);
    for (rv::Sprite* corner : _corners) corner->setVisible(false);
}
