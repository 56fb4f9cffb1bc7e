#pragma once
// The options screen: music and effects volume sliders, a button that switches the three tap
// tutorials on again (answered with a sound and a short note that fades by itself), and buttons to the credits and back to the main menu (both through a 1.2 s
// fade). The in-game music plays while it is open.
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
#include "engine/scene/Layer.h"

namespace rv {
class Ref;
class Scene;
}  // namespace rv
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

protected:
    OptionsMenu() = default;
    bool init() override;

private:
    // Replaces the running scene with a new layer in a plain new scene, through the fade. Only the
    // first call does anything: a second tap in the same frame must not queue a second screen.
    void leaveTo(const std::function<rv::Node*()>& makeLayer, const std::vector<std::string>& images);

    SliderBar* _musicSlider = nullptr;    // child
    SliderBar* _effectsSlider = nullptr;  // child
    bool _leaving = false;
    // Registered while the screen is up (see above); removed on leaving.
    rv::RefPtr<rv::EventListenerCustom> _backListener;
};
