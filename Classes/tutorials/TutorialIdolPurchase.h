#pragma once
// The full-screen notice shown over the game scene when the player can newly afford an idol, or
// has just found the Monkey in the chest: a hanging sign with a message, the explorer sliding in
// and one close button. Closing it tells the game scene, by custom event, to carry on:
// "NEW_IDOL_GO" (to the game-over screen) when made for a game over, else "NEW_IDOL_NL" (to the
// next board). It never removes itself; its owner does, or replaces the whole scene.
//
// Timeline from entry: the backdrop fades in over 1.0 s; at 1.0 s the sign, message, explorer
// and close button appear (the button works from then on); the sign drops from 1.5 s to 2.0 s;
// sparkles start at 1.5 s and last as long as the notice. Keys: the focus is on the button;
// Escape / the back key (the application's back event) closes the notice as the button does.
//
// Ownership: an autoreleased layer; the owner adds it with z-order 18 and tag 129. All sprites,
// the menu and the sparkles are its children.
#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Layer.h"

namespace rv {
class Label;
class MenuItemImage;
class Ref;
}  // namespace rv

class TutorialIdolPurchase : public rv::Layer {
  public:
    static constexpr const char* kNewIdolText = "You have enough \ncoins to unlock \na new idol!";
    static constexpr const char* kMonkeyText =
        "You have found the \nMonkey Idol, 5x multiplier \nfor the rest of the day!";

    // Autoreleased; null on failure.
    static TutorialIdolPurchase* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Both must be set before the notice is added to the scene.
    void isGameOver(bool forGameOver) { this->forGameOver = forGameOver; }
    void isMonkeyIdol(bool forMonkey) { this->forMonkey = forMonkey; }

    // Builds the sign, message, explorer and close button (1.0 s after entry).
    void animateScene();
    // The close button: dispatches the closing event, once.
    void closeMenu(rv::Ref* sender);

    // Views for tests: non-owning, null until animateScene has run.
    rv::Label* getMessage() const { return message; }
    rv::MenuItemImage* getCloseButton() const { return closeButton; }

  protected:
    TutorialIdolPurchase() = default;

  private:
    bool forGameOver = false;
    bool forMonkey = false;
    bool closed = false;
    bool animated = false;
    rv::Label* message = nullptr;
    rv::MenuItemImage* closeButton = nullptr;
    // Escape / the back key, while the notice is up.
    rv::RefPtr<rv::EventListenerCustom> backListener;
};
