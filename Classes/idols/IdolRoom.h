#pragma once
// The idol room: the shop and trophy room off the main menu. All ten idols on the wall, gold
// piles that grow with the player's lifetime earnings (`maxGoldEarned`), the gold counter, and a
// detail panel for the tapped idol. In the panel an idol that is not owned can be bought: the
// coins stream out of the counter, the counter drains one coin per frame, and a flash awakens
// the idol, which ends owned and active. The player stats hold the whole purchase (price paid,
// idol owned and active) from the press on; the drain and the awakening are only shown. Opening
// an owned idol's panel switches it on or off.
//
// States: browsing (panel closed, every idol pickable, selectedIdol -1); panel open for one idol
// (only that idol pickable, so the next tap on it closes the panel); buying (coinsToPay > 0, the
// idol not pickable, so the panel cannot close); awakening (2.0 s); awakened (beams and orb until
// the panel closes). The back button works only while browsing.
//
// Saving: every panel open and close, every purchase as it is paid for, and leaving the room
// (after every record's `activeAtPlayStart` is set from `active`).
//
// A press on a price above the gold buys nothing and answers with the negative sound and a short
// shake of the price. Idols the gold buys now carry a small coin mark on their niche.
//
// Keys: a focus ring over the ten idols, the buy button and the home button; ACTIVATE on an idol
// is its tap. Escape / the back key (the application's back event) closes an open idol's view as
// its tap would, and otherwise does what the home button does.
//
// A price of 0 (or less, which the level data should never hold) is a free purchase: nothing
// drains and the idol is awakened as after the last coin, so no purchase is ever left waiting.
//
// Ownership: an autoreleased engine layer in its own scene. Idols, labels, panel, menus and
// counter are children (the raw pointers are non-owning views of them). The two coin streams are
// also retained by the room, since they leave and rejoin the tree across purchases.
#include <string>
#include <vector>

#include <array>
#include <cstdint>

#include "IdolCatalogue.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Layer.h"

namespace rv {
class Label;
class MenuItemImage;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace rv

class AffordableMarks;
class Idol;
class InfoWindow;

class IdolRoom : public rv::Layer {
  public:
    // Child tags of the awakening's light beams and yellow orb.
    static constexpr int kBeamsTag = 123;
    static constexpr int kOrbTag = 124;
    // Where the panel sits and the coin streams aim (design points).
    static constexpr float kPanelY = 400.f;
    static constexpr float kStreamTargetY = 304.f;
    static constexpr float kCounterY = 964.f;

    // A new scene holding a new room (autoreleased); null when the room cannot be made.
    static rv::Scene* createScene();
    // The images this screen draws, decoded ahead while the screen before it is still showing.
    static const std::vector<std::string>& images();
    // Autoreleased; null when initialisation fails.
    static IdolRoom* create();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Audio, gold-pile shine and the one-coin-per-frame drain of a purchase.
    void update(float dt) override;

    void backCallback(rv::Ref* sender);
    void coinButtonCallback(rv::Ref* sender);
    void PayForIdol(int price);
    void PlayCoinEffects();
    void ActivateIdolEffect();
    // Opens the panel for idol `id`, or closes the open one.
    void spawnWindow(int id);

    // Views for tests and tools.
    Idol* getIdol(int id) const;
    rv::Sprite* getInfoPanel() const { return infoPanel; }
    rv::Label* getNameLabel() const { return nameLabel; }
    rv::Label* getDescriptionLabel() const { return descriptionLabel; }
    rv::Label* getPriceLabel() const { return priceLabel; }
    rv::MenuItemImage* getBuyButton() const { return buyButton; }
    rv::MenuItemImage* getBackButton() const { return backButton; }
    rv::ParticleSystemQuad* getCoinStreamFg() const { return coinStreamFg.get(); }
    rv::ParticleSystemQuad* getCoinStreamBg() const { return coinStreamBg.get(); }
    InfoWindow* getCounterWindow() const { return counterWindow; }
    AffordableMarks* getAffordableMarks() const { return affordableMarks; }
    int getSelectedIdol() const { return selectedIdol; }
    int getCoinsToPay() const { return coinsToPay; }
    bool isActivationGlowShown() const { return activationGlowShown; }
    // The panel counts as open above this scale (it opens to about 1 and closes to 0).
    bool isPanelOpen() const;
    // The emission angle (degrees, counter-clockwise from +x) that aims a stream standing at
    // `from` at `to`, for targets below it: 360 minus the unsigned angle between +x and to - from.
    static float streamAngle(const rv::Vec2& from, const rv::Vec2& to);

  private:
    IdolRoom() = default;

    void buildBackground();
    void buildIdols();
    void buildPanel();
    void buildCoinStreams();
    void handleIdolClicked(Idol* idol);
    void openPanel(int id);
    void fitPanelText();
    void closePanel(int id);
    void finishPayment();
    void shine();
    void setAllPickable(bool on);
    // A press on a price the gold does not reach: the negative sound and a shake of the price.
    void refusePurchase();
    void refreshAffordableMarks();
    void buildFocus();
    // What Escape / the back key does here.
    void goBack();

    std::array<Idol*, kIdolCount> idolSprites{};
    rv::Label* descriptionLabel = nullptr;
    rv::Label* nameLabel = nullptr;
    rv::Sprite* infoPanel = nullptr;
    rv::Label* priceLabel = nullptr;
    rv::MenuItemImage* buyButton = nullptr;
    rv::RefPtr<rv::ParticleSystemQuad> coinStreamFg;
    rv::RefPtr<rv::ParticleSystemQuad> coinStreamBg;
    rv::RefPtr<rv::EventListenerCustom> idolTapListener;
    int32_t selectedIdol = -1;
    int32_t coinsToPay = 0;
    bool activationGlowShown = false;
    InfoWindow* counterWindow = nullptr;
    rv::MenuItemImage* backButton = nullptr;
    AffordableMarks* affordableMarks = nullptr;  // child
    // Registered while the room is up (after its entry transition); removed on leaving.
    rv::RefPtr<rv::EventListenerCustom> backListener;
};
