#include "SliderBar.h"

#include <algorithm>

#include "GameDesign.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

SliderBar* SliderBar::create() {
    auto* slider = new SliderBar();
    if (!slider->init()) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

SliderBar::~SliderBar() {
    if (_touchListener) rv::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
}

bool SliderBar::init() {
    if (!rv::SpriteBatchNode::initWithFile("gameSheet.png", 8)) return false;

    rv::RefPtr<rv::EventListenerTouchOneByOne> listener(rv::EventListenerTouchOneByOne::create());
    listener->onTouchBegan = [this](rv::Touch* touch, rv::Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](rv::Touch* touch, rv::Event*) { touchMoved(touch); };
    listener->onTouchEnded = [this](rv::Touch*, rv::Event*) { touchEnded(); };
    listener->onTouchCancelled = [this](rv::Touch*, rv::Event*) { touchEnded(); };

    _bar = rv::Sprite::createWithSpriteFrameName("Slider bar_528.png");
    _bar->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
    _bar->setScale(0.75f);
    addChild(_bar, 1);

    _knob = rv::Sprite::createWithSpriteFrameName("Slider_528.png");
    _knob->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
    _knob->setRotation(90.f);
    _knob->setScale(0.75f);
    addChild(_knob, 2);

    setPercent(0);

    rv::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener.get(), 1);
    _touchListener = listener;
    return true;
}

void SliderBar::setPercent(int p) {
    _percent = std::clamp(p, 0, 100);
    const float left = _bar->getPositionX() - kHalfTrack;
    _knob->setPositionX(left + float(_percent) / 100.f * kTrackLength);
    if (_callback) _callback();
}

int SliderBar::getPercentFromPoint(const rv::Vec2& point) const {
    // Far-off points only need to land outside 0..100; bounding them keeps the conversion to int
    // defined for any touch position.
    const float dx = std::clamp(point.x - (_bar->getPositionX() - kHalfTrack), -1e6f, 1e6f);
    const long d = long(dx);
    // In whole numbers, so a point such as d = 147 gives exactly 35 (0.35 is not exact in binary
    // and would truncate to 34).
    return int(d * 100 / long(kTrackLength));
}

rv::Rect SliderBar::touchRect() const {
    rv::Rect r = _bar->getBoundingBox();
    if (r.size.height < GameDesign::kMinimumTouchPoints) {
        r.origin.y -= (GameDesign::kMinimumTouchPoints - r.size.height) / 2.f;
        r.size.height = GameDesign::kMinimumTouchPoints;
    }
    return r;
}

bool SliderBar::touchBegan(rv::Touch* touch) {
    // A fixed-priority listener is not tied to the node, so screens that are not on show (a scene
    // being faded out, one not yet entered) would otherwise still take drags.
    if (!isRunning() || !isVisible()) return false;
    const rv::Vec2 local = convertTouchToNodeSpace(touch);
    if (!touchRect().containsPoint(local)) return false;
    _dragging = true;
    return true;
}

void SliderBar::touchMoved(rv::Touch* touch) {
    if (!_dragging) return;
    setPercent(getPercentFromPoint(convertTouchToNodeSpace(touch)));
}

void SliderBar::touchEnded() {
    _dragging = false;
    if (_doneFunc) _doneFunc();
}
