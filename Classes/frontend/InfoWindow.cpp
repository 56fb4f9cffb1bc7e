#include "InfoWindow.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"

namespace {

const rv::Color3B kInk{102, 60, 27};
constexpr float kCountStepHalf = 0.15f;

rv::Label* makeCounterLabel() {
    rv::Label* label = rv::Label::createWithTTF("00", "Adventure.ttf", 42);
    if (label) {
        label->setTextColor(rv::Color4B(kInk.r, kInk.g, kInk.b, 255));
        label->setAnchorPoint({0.5f, 0.5f});
    }
    return label;
}

}  // namespace

InfoWindow* InfoWindow::create() {
    auto* window = new InfoWindow();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool InfoWindow::init() {
    if (!rv::Layer::init()) return false;

    rv::Director* director = rv::Director::getInstance();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const rv::Size visible = director->getVisibleSize();

    rv::Sprite* coinNote = rv::Sprite::createWithSpriteFrameName("Notepad_coin.png");
    coinNote->setAnchorPoint({0.f, 1.f});
    coinNote->setPosition(origin.x + 16.f, 1020.f);
    coinNote->setScale(0.5f);
    addChild(coinNote, 9, kCoinNoteTag);

    stageNotepad = rv::Sprite::createWithSpriteFrameName("Notepad_stage.png");
    stageNotepad->setAnchorPoint({1.f, 1.f});
    stageNotepad->setPosition(visible.width - 16.f, 1020.f);
    stageNotepad->setScale(0.5f);
    addChild(stageNotepad, 10);

    coinLabel = makeCounterLabel();
    levelLabel = makeCounterLabel();
    if (!coinLabel || !levelLabel) return false;
    coinLabel->setPosition(origin.x + 141.f, 950.f);
    levelLabel->setPosition(visible.width - 140.f, 950.f);
    addChild(coinLabel, 11);
    addChild(levelLabel, 11);

    setPosition(0.f, 324.f);
    runAction(rv::MoveTo::create(0.75f, rv::Vec2(0.f, 0.f)));
    return true;
}

void InfoWindow::onEnter() { rv::Layer::onEnter(); }

void InfoWindow::onExit() { rv::Layer::onExit(); }

void InfoWindow::setCoinValue(int value) {
    coinNum = value;
    char text[24];
    std::snprintf(text, sizeof text, "%d ", value);
    coinLabel->setString(text);
}

void InfoWindow::setCoinNum(int target) {
    // A count still running would go on adding its coins on top of the new total (two coin
    // pieces picked up within a count's time): it ends where it stands, and the new count
    // starts from the number shown.
    coinLabel->stopAllActions();
    coinLabel->setScale(1.0f);
    // In 64 bits: the gold shown and the new total may lie at opposite ends of the int range.
    const int64_t wideRise = int64_t(target) - int64_t(coinNum);
    if (wideRise < 1 || wideRise > 9) {
        setCoinValue(target);
        return;
    }
    const int rise = int(wideRise);
    // Each coin adds itself when its pulse starts, so the number and the pulse stay together
    // even if the sequence is cut short by the scene ending.
    std::vector<rv::FiniteTimeAction*> steps;
    steps.reserve(size_t(rise) * 3);
    for (int i = 0; i < rise; ++i) {
        steps.push_back(rv::CallFunc::create([this] { setCoinValue(getCoinNum() + 1); }));
        steps.push_back(rv::ScaleTo::create(kCountStepHalf, 1.15f));
        steps.push_back(rv::ScaleTo::create(kCountStepHalf, 1.0f));
    }
    coinLabel->runAction(rv::Sequence::create(steps));
}

void InfoWindow::updateLevelCounter(int levelIndex) {
    char text[24];
    // 64 bits: a saturated count shows as one past the int limit rather than wrapping.
    std::snprintf(text, sizeof text, "%-lld ", static_cast<long long>(levelIndex) + 1);
    levelLabel->setString(text);
}

void InfoWindow::ShowLevels(bool show) {
    showLevels = show;
    stageNotepad->setVisible(show);
    levelLabel->setVisible(show);
}

float InfoWindow::getCoinPageWidth() {
    rv::Node* coinNote = getChildByTag(kCoinNoteTag);
    if (!coinNote) return 0.f;
    const rv::Rect box = coinNote->getBoundingBox();
    return box.getMaxX() - box.getMinX();
}
