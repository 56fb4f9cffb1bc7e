#pragma once
// The credits: a tall carved stone carrying the credits rises up the screen at 75 points a
// second, rewinds ten times as fast once its top edge reaches y = 1600 and rises again from
// y = -190, over the temple background with the light and the floating orbs. Any touch after the
// entry fade goes back to the main menu through a 1.2 s fade, and so does Escape / the back key
// (the application's back event). For the keys the whole screen is one button: ACTIVATE leaves
// as a touch does.
//
// Ownership: an autoreleased layer; the stone, label, light and particles are children (the
// fields are non-owning views). The touch listener is held by RefPtr and removed from the
// dispatcher when the screen is destroyed.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace rv {
class Event;
class Label;
class Scene;
class Sprite;
class Touch;
}  // namespace rv

class CreditsScreen : public rv::Layer {
public:
    static constexpr float kRiseSpeed = 75.f;  // points per second at speed factor 1
    static constexpr float kTopTurn = 1600.f;
    static constexpr float kBottomTurn = -190.f;
    static constexpr float kRewindFactor = -10.f;
    static constexpr float kFadeSeconds = 1.2f;
    // The keys' focus frames the whole screen this far inside its edges (points).
    static constexpr float kFocusInset = 30.f;

    // Autoreleased; null when initialisation fails.
    static CreditsScreen* create();
    // A new scene holding one CreditsScreen (for --scene credits).
    static rv::Scene* createScene();
    // The images this screen draws, decoded ahead while the screen before it is still showing.
    static const std::vector<std::string>& images();
    ~CreditsScreen() override;

    // Touches and the back event are taken only from here on, so a tap during the fade from the
    // options is ignored.
    void onEnterTransitionDidFinish() override;
    // Stops listening for the back event: a screen on its way out must not answer it.
    void onExit() override;
    // Any touch: back to the main menu. Claims the touch.
    bool onTouchBegan(rv::Touch* touch, rv::Event* event);
    // Back to the main menu through the fade; only the first call does anything.
    void returnToMenu();
    // The scroll step.
    void update(float dt) override;

    float getScrollY() const { return _scrollY; }
    float getScrollSpeed() const { return _scrollSpeed; }
    rv::Sprite* getCreditsStone() const { return _creditsStone; }
    rv::Label* getFmodLabel() const { return _fmodLabel; }
    bool isTakingTouches() const { return bool(_touchListener); }

protected:
    CreditsScreen() = default;
    bool init() override;

private:
    float _scrollY = kBottomTurn;
    rv::Sprite* _creditsStone = nullptr;
    rv::RefPtr<rv::EventListenerTouchOneByOne> _touchListener;
    rv::RefPtr<rv::EventListenerCustom> _backListener;
    rv::Label* _fmodLabel = nullptr;
    float _scrollSpeed = 1.f;
    bool _leaving = false;
};
