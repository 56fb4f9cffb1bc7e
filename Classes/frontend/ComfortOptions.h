#pragma once
// The comfort part of the options screen, below the volumes and buttons: a "Comfort" heading and
// one button per setting, each showing its setting and value ("Reduced motion: On"). A press
// changes the value: the switches turn on and off, the pair window steps 750 -> 1000 -> 1500 ->
// 750 ms (LEFT / RIGHT on its button step down and up, without wrapping). Vibration is offered
// only where the device can buzz. Every change goes to the settings file at once and is answered
// with the options' positive sound.
//
// Laid out downwards from its origin: the heading's top edge at y = 0, centred on x = 0.
//
// Ownership: an autoreleased node; the heading, the menu and its buttons (with their words) are
// children, the raw pointers non-owning views of them.
#include <string>

#include "SoundEvents.h"
#include "engine/scene/Node.h"

namespace rv {
class FocusGroup;
class Label;
class MenuItemImage;
}  // namespace rv

class ComfortOptions : public rv::Node {
public:
    static constexpr SoundEvent kSound = SoundEvent::HudPositive;

    // Null when a part cannot be made.
    static ComfortOptions* create();

    // From the heading's top edge to the last button's bottom edge, in points.
    float getHeight() const { return _height; }
    // Adds the buttons to `focus`, named "ReducedMotion", "PairWindow" and "Vibration"; they may
    // be scrolled out of view (the screen brings the focused one in).
    void addFocusItems(rv::FocusGroup& focus);

    void toggleReducedMotion();
    // One step along the pair window's choices; `wrap` goes from the last back to the first.
    void stepPairWindow(int step, bool wrap);
    void toggleVibration();

    rv::MenuItemImage* getReducedMotionButton() const { return _reducedMotion; }
    rv::MenuItemImage* getPairWindowButton() const { return _pairWindow; }
    // Null where the device cannot buzz.
    rv::MenuItemImage* getVibrationButton() const { return _vibration; }
    // The words on a button ("Pair window: 1000 ms").
    static std::string wordsOf(const rv::MenuItemImage* button);

private:
    ComfortOptions() = default;
    bool init() override;
    rv::MenuItemImage* addButton(float y, void (ComfortOptions::*press)());
    void refresh();
    // Saves the settings and answers the press.
    void changed();

    rv::MenuItemImage* _reducedMotion = nullptr;
    rv::MenuItemImage* _pairWindow = nullptr;
    rv::MenuItemImage* _vibration = nullptr;
    float _height = 0.f;
};
