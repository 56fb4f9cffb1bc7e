#pragma once
// The options screen: music and effects volume sliders, a button that switches the three tap
// tutorials on again (answered with a sound and a short note that fades by itself), and buttons
// to the credits and back to the main menu (both through a 1.2 s fade). The in-game music plays
// while it is open.
//
// Below all that, out of view until the screen scrolls, the comfort settings (ComfortOptions).
// A drag that begins where no button or slider takes it scrolls the screen, and so does the
// round button in the bottom-right corner (down to the settings, and back up); the keys' focus
// scrolls to whatever it moves to. Unscrolled, the screen is exactly what it always was.
//
// Keys: a focus ring over Music, Effects (LEFT / RIGHT move the knob), Credits, Reset Tutorials,
// Back, the comfort settings and the round button.
//
// Escape / the back key (the application's back event) does what the back button does, once the
// screen has fully arrived and until it is left.
//
// The sliders write the volumes into the player stats and the sound service as they move; the
// save file is written when the screen is left, whichever way.
//
// Ownership: an autoreleased layer; sliders, captions and the menu are children. It keeps no
// fields of its own beyond non-owning views of the two sliders (for tests and the state dump).
#include <functional>
#include <string>
#include <vector>

#include "SoundEvents.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace rv {
class MenuItemImage;
class Node;
class Ref;
class Scene;
}  // namespace rv
class ComfortOptions;
class SliderBar;

class OptionsMenu : public rv::Layer {
public:
    static constexpr float kFadeSeconds = 1.2f;
    static constexpr SoundEvent kEffectsSample = SoundEvent::HudPositive;
    // Reset Tutorials answers with this sound and a note that fades after kResetNoteSeconds.
    static constexpr SoundEvent kResetSound = SoundEvent::HudPositive;
    static constexpr const char* kResetNote = "Tutorials will show again";
    static constexpr int kResetNoteTag = 40;
    static constexpr float kResetNoteY = 196.f;
    static constexpr float kResetNoteSeconds = 1.2f;
    // Above every widget: the black this screen fades to while the credits' files arrive.
    static constexpr int kBlackoutZ = 100;

    // A new scene holding one OptionsMenu (null when the layer cannot be made).
    static rv::Scene* createScene();
    // The images this screen draws, decoded ahead while the screen before it is still showing.
    static const std::vector<std::string>& images();
    // Autoreleased; null when initialisation fails.
    static OptionsMenu* create();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void creditsCB(rv::Ref* sender);
    void backCB(rv::Ref* sender);
    void resetTuCB(rv::Ref* sender);

    SliderBar* getMusicSlider() const { return _musicSlider; }
    SliderBar* getEffectsSlider() const { return _effectsSlider; }
    ComfortOptions* getComfort() const { return _comfort; }
    rv::MenuItemImage* getMoreButton() const { return _moreButton; }
    // How far the screen is scrolled up (0 as it opens) and how far it can be.
    float getScroll() const { return _scroll; }
    float getMaxScroll() const { return _maxScroll; }
    // Scrolls (clamped to 0..max), gliding unless asked not to or the player wants less motion.
    void scrollTo(float scroll, bool glide);

protected:
    OptionsMenu() = default;
    bool init() override;

private:
    // Replaces the running scene with a new layer in a plain new scene, through the fade. Only the
    // first call does anything: a second tap in the same frame must not queue a second screen.
    // `fadedOut`: this screen is already black (the fade's first half ran while the next screen's
    // files arrived), so the fade begins half-way.
    void leaveTo(const std::function<rv::Node*()>& makeLayer, const std::vector<std::string>& images,
                 bool fadedOut = false);
    void buildComfort(float cx);
    void buildFocus(rv::MenuItemImage* credits, rv::MenuItemImage* back, rv::MenuItemImage* reset);
    void bringIntoView(rv::Node* node);
    void moreCB();

    // The screen scrolls no further than the last setting and this much below it; a focused
    // item is kept this far above the bottom edge (the back button already is, unscrolled).
    static constexpr float kComfortMargin = 48.f;
    static constexpr float kFocusMargin = 32.f;
    static constexpr float kMoreScale = 0.5f;
    static constexpr float kMoreInset = 16.f;
    static constexpr float kMoreY = 78.f;
    static constexpr float kScrollSeconds = 0.35f;
    static constexpr int kScrollActionTag = 41;
    // After the sliders (1), so a drag on a knob never also scrolls.
    static constexpr int kScrollPriority = 2;

    rv::Node* _content = nullptr;         // child: everything that scrolls
    SliderBar* _musicSlider = nullptr;    // in _content
    SliderBar* _effectsSlider = nullptr;  // in _content
    ComfortOptions* _comfort = nullptr;   // in _content
    rv::MenuItemImage* _moreButton = nullptr;
    float _scroll = 0.f;
    float _maxScroll = 0.f;
    float _dragFrom = 0.f;
    float _dragScroll = 0.f;
    rv::RefPtr<rv::EventListenerTouchOneByOne> _scrollListener;
    bool _leaving = false;
    // Registered while the screen is up (see above); removed on leaving.
    rv::RefPtr<rv::EventListenerCustom> _backListener;
};
