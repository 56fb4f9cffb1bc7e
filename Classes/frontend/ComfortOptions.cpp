/*
 * Builds a column of plaque buttons for the player's settings and keeps their words in step with
 * the values. A press or a focus adjustment ends in a toggle or a step, which writes the new value
 * into the settings shared through PlayerStats and then calls changed() to redraw the words, save
 * and play the sound. The buttons hold no value of their own, so the settings stay the single
 * source for what is shown.
 */
#include "ComfortOptions.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "FMODWrapper.h"
#include "PlayerStats.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/scene/FocusGroup.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kWordsTag = 1;
// The heading and the buttons at the scale of the options' own captions and word buttons.
constexpr float kScale = 0.75f;
constexpr float kHeadingY = -40.f;
constexpr float kFirstButtonY = -142.f;
constexpr float kButtonGap = 112.f;
// Cut into the plaque's face, as dark as the game's outlines.
const rv::Color4B kWordsInk(52, 32, 16, 255);
constexpr float kWordsSize = 32.f;

PlayerSettings& settings() { return PlayerStatsAccess::GetPlayerStats()->settings(); }

const char* onOff(bool on) { return on ? "On" : "Off"; }
}  // namespace

ComfortOptions* ComfortOptions::create() {
    auto* node = new ComfortOptions();
    // Nothing else holds the node yet, so a failed one is deleted here; autorelease comes only
    // after success.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ComfortOptions::init() {
    if (!rv::Node::init()) return false;
    rv::Sprite* heading = rv::Sprite::createWithSpriteFrameName("Comfort.png");
    if (!heading) return false;
    heading->setScale(kScale);
    heading->setPosition(0.f, kHeadingY);
    addChild(heading, 1);

    rv::Menu* menu = rv::Menu::create();
    if (!menu) return false;
    menu->setPosition(0.f, 0.f);
    addChild(menu, 2);
    float y = kFirstButtonY;
    // y walks down the column: -142, -254 and, where vibration is offered, -366, so it ends as the
    // centre of the lowest button.
    _reducedMotion = addButton(y, &ComfortOptions::toggleReducedMotion);
    _pairWindow = addButton(y -= kButtonGap, nullptr);
    // stepPairWindow() takes arguments, which addButton's press cannot carry, so the callback is
    // set here.
    if (_pairWindow) _pairWindow->setCallback([this](rv::Ref*) { stepPairWindow(1, true); });
    if (rv::PlatformBackend::canVibrate())
        _vibration = addButton(y -= kButtonGap, &ComfortOptions::toggleVibration);
    for (rv::MenuItemImage* button : {_reducedMotion, _pairWindow, _vibration})
        if (button) menu->addItem(button);
    // A null vibration button is allowed, but the other two must exist.
    if (!_reducedMotion || !_pairWindow) return false;
    const float plaqueHalf = _reducedMotion->getContentSize().height * kScale / 2.f;
    // For a plaque 100 points high the scaled half is 37.5, so a last centre at -366 gives a
    // height of 403.5.
    _height = -(y - plaqueHalf);
    refresh();
    return true;
}

rv::MenuItemImage* ComfortOptions::addButton(float y, void (ComfortOptions::*press)()) {
    rv::MenuItemImage* button = rv::MenuItemImage::createWithSpriteFrameNames(
        "option_plaque.png", "option_plaque.png", [this, press](rv::Ref*) {
            if (press) (this->*press)();
        });
    if (!button) return nullptr;
    button->setScale(kScale);
    button->setPosition(0.f, y);
    // The words start empty because refresh() fills them in. As children of the button they share
    // its scale, so size 32 shows as 24.
    rv::Label* words = rv::Label::createWithTTF("", "Adventure.ttf", kWordsSize);
    if (words) {
        words->setTextColor(kWordsInk);
        words->setAnchorPoint({0.5f, 0.5f});
        // The plaque's face: its rim and cast shadow take the lowest points.
        const rv::Size size = button->getContentSize();
        words->setPosition(size.width / 2.f - 2.f, size.height / 2.f + 2.f);
        button->addChild(words, 1, kWordsTag);
    }
    return button;
}

std::string ComfortOptions::wordsOf(const rv::MenuItemImage* button) {
    const auto* words = button ? dynamic_cast<const rv::Label*>(button->getChildByTag(kWordsTag)) : nullptr;
    return words ? words->getString() : std::string();
}

void ComfortOptions::refresh() {
    const PlayerSettings& s = settings();
    auto write = [](rv::MenuItemImage* button, const std::string& text) {
        if (!button) return;
        if (auto* words = dynamic_cast<rv::Label*>(button->getChildByTag(kWordsTag))) words->setString(text);
    };
    write(_reducedMotion, std::string("Reduced motion: ") + onOff(s.reducedMotion()));
    write(_pairWindow, "Pair window: " + std::to_string(s.pairWindowMs()) + " ms");
    write(_vibration, std::string("Vibration: ") + onOff(s.vibration()));
}

// Call this after the setting has its new value: the words and the saved settings are both taken
// from it.
void ComfortOptions::changed() {
    refresh();
    settings().save();
    FMODWrapper* audio = FMODWrapper::getInstance();
    audio->PlaySingleEvent(audio->getEventID(kSound));
}

void ComfortOptions::toggleReducedMotion() {
    settings().reducedMotion(!settings().reducedMotion());
    changed();
}

void ComfortOptions::toggleVibration() {
    settings().vibration(!settings().vibration());
    changed();
}

void ComfortOptions::stepPairWindow(int step, bool wrap) {
    const std::vector<int32_t>& choices = PlayerSettings::pairWindowChoices();
    const auto at = std::find(choices.begin(), choices.end(), settings().pairWindowMs());
    const int n = int(choices.size());
    // A stored value that is not among the choices goes to the first one, whichever way the step
    // points.
    int i = at == choices.end() ? 0 : int(at - choices.begin()) + step;
    // With three choices, 2 + 1 wraps to 0, and 0 - 1 gives -1 % 3 = -1, then 2; n is added
    // because C++ keeps the sign of the remainder. Without wrap, a step past either end returns
    // before anything is saved or sounded.
    if (wrap)
        i = ((i % n) + n) % n;
    else if (i < 0 || i >= n)
        return;
    settings().pairWindowMs(choices[size_t(i)]);
    changed();
}

void ComfortOptions::addFocusItems(rv::FocusGroup& focus) {
    auto add = [&focus](const char* name, rv::MenuItemImage* button, std::function<void(int)> adjust) {
        if (!button) return;
        rv::FocusGroup::Item item = rv::FocusGroup::buttonItem(name, button);
        item.offScreen = true;  // the options scroll it into view when it is focused
        item.adjust = std::move(adjust);
        focus.addItem(std::move(item));
    };
    add("ReducedMotion", _reducedMotion, nullptr);
    add("PairWindow", _pairWindow, [this](int step) { stepPairWindow(step, false); });
    add("Vibration", _vibration, nullptr);
}
