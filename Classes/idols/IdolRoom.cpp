/*
 * Runs the screen where idols are looked at, switched on and off, and bought with gold. A tap
 * arrives as the idol's custom event and goes through handleIdolClicked(), which moves the idol
 * and then opens or closes the panel in step with it. selectedIdol is -1 while browsing, and
 * pickable flags hold back every other idol while one is shown. A purchase is written to the
 * player stats at once; update() then drains coinsToPay for show, and finishPayment() leads to
 * ActivateIdolEffect(), which gives the idol its new look. The steps of init() depend on one
 * another, so their order matters.
 */
#include "IdolRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AffordableMarks.h"
#include "ButtonPress.h"
#include "CustomEvents.h"
#include "FMODWrapper.h"
#include "FocusRing.h"
#include "Idol.h"
#include "InfoWindow.h"
#include "MainMenu.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TransitionFade.h"

namespace {

// Idols are children of the room tagged with their ids 0..9, so tags for other children looked up
// by tag must stay clear of that range.
constexpr int kWhiteFlashTag = 125;
constexpr int kIdolZ = 3;
// Above the affordable marks, beams and orb (all 4) and below the panel (6), so a selected idol
// covers the marks and stands in front of its own glow.
constexpr int kSelectedIdolZ = 5;
constexpr float kPanelCloseSeconds = 0.5f;
// As long as the idol's own move (Idol::kMoveSeconds), so the panel starts to grow when the idol
// has arrived.
constexpr float kPanelOpenDelay = 0.75f;
constexpr float kPanelOpenSeconds = 0.5f;
constexpr float kAfterPaymentDelay = 0.75f;
constexpr float kBgStreamDelay = 0.75f;
// The refused price's shake: a few quick swings either side of its place.
constexpr int kPriceShakeTag = 77;
constexpr float kPriceShakeDx = 12.f;
constexpr float kPriceShakeSwing = 0.05f;
constexpr int kPriceShakeSwings = 3;
constexpr int kAffordableMarksZ = 4;
constexpr float kPriceY = -128.f;

PlayerStats* stats() { return PlayerStatsAccess::GetPlayerStats(); }

// Does nothing when calm() yields no effect. The effect belongs to the parent and removes itself
// once it has finished, so no caller keeps a pointer to it.
void addEffect(rv::Node* parent, const char* file, const rv::Vec2& at, int z) {
    if (rv::ParticleSystemQuad* effect = ReducedMotion::calm(rv::ParticleSystemQuad::create(file))) {
        effect->setPosition(at);
        effect->setAutoRemoveOnFinish(true);
        parent->addChild(effect, z);
    }
}

}  // namespace

const std::vector<std::string>& IdolRoom::images() {
    static const std::vector<std::string> names = {
        "Idol_room.png", "idols.png", "idols_dark.png", "idolRoomGold.png", "ui_stuff.png", "rv_font.png",
        "Monkey_Note.png", "coin_full.png", "home.png", FocusRing::kCornerImage,
    };
    return names;
}

rv::Scene* IdolRoom::createScene() {
    IdolRoom* room = create();
    if (!room) return nullptr;
    rv::Scene* scene = rv::Scene::create();
    scene->useImages(images());
    scene->addChild(room);
    return scene;
}

IdolRoom* IdolRoom::create() {
    auto* room = new IdolRoom();
    if (!room->init()) {
        delete room;
        return nullptr;
    }
    room->autorelease();
    return room;
}

bool IdolRoom::init() {
    if (!rv::Layer::init()) return false;
    setTraceName("IdolRoom");

    buildBackground();

    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    backButton = rv::MenuItemImage::create(
        "home.png", "home.png", ButtonPress::sounding([this](rv::Ref* sender) { backCallback(sender); }));
    backButton->setPosition(origin.x + visible.width / 2.f, 160.f);

    // The idols come first because refreshAffordableMarks() reads idolSprites to decide where
    // marks go.
    buildIdols();
    affordableMarks = AffordableMarks::create();
    if (affordableMarks) addChild(affordableMarks, kAffordableMarksZ);
    refreshAffordableMarks();
    rv::Menu* backMenu = rv::Menu::create(backButton, nullptr);
    backMenu->setPosition(0.f, 0.f);
    addChild(backMenu, 3);

    buildPanel();
    scheduleUpdate();

    // The last step that can fail. The tap listener below captures `this` and is registered only
    // after it, so a room that create() deletes leaves no such callback behind. The coin streams
    // also need this window, since they measure its width.
    counterWindow = InfoWindow::create();
    if (!counterWindow) return false;
    counterWindow->setCoinValue(stats()->numberOfCoinsCollected());
    counterWindow->updateLevelCounter(stats()->levelsCompletedThisPlay());
    counterWindow->ShowLevels(false);
    addChild(counterWindow, 9);

    buildCoinStreams();

    idolTapListener =
        rv::EventListenerCustom::create(CustomEvents::kIdolClicked, [this](rv::EventCustom* event) {
            // Only idols of this room are answered; the user data of anyone else's event is not ours to read.
            auto* sender = static_cast<Idol*>(event->getUserData());
            if (std::find(idolSprites.begin(), idolSprites.end(), sender) == idolSprites.end()) return;
            handleIdolClicked(sender);
        });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(idolTapListener.get(), 1);
    // Comes last because the focus items hold the idols, the buy button and the back button, which
    // must all exist by now.
    buildFocus();
    return true;
}

void IdolRoom::buildFocus() {
    FocusRing* focus = FocusRing::attach(this, "IdolRoom");
    if (!focus) return;
    for (Idol* idol : idolSprites) {
        if (!idol) continue;
        rv::FocusGroup::Item item;
        item.name = idol->getIdolName();
        item.node = idol;
        // The keys go through click(), so they send the same event and meet the same checks as a
        // finger.
        item.press = [idol] { idol->click(); };
        item.usable = [idol] { return idol->takesTaps(); };
        focus->addItem(std::move(item));
    }
    rv::FocusGroup::Item buy = rv::FocusGroup::buttonItem("Buy", buyButton);
    // Buying is closed to the keys while coins are still draining, and when the open idol shows no
    // price.
    buy.usable = [this] { return selectedIdol >= 0 && buyButton->isVisible() && coinsToPay == 0; };
    focus->addItem(std::move(buy));
    rv::FocusGroup::Item home = rv::FocusGroup::buttonItem("Home", backButton);
    // It does nothing while an idol's view is open, so the keys pass it by.
    home.usable = [this] { return !isPanelOpen() && selectedIdol < 0; };
    focus->addItem(std::move(home));
}

void IdolRoom::goBack() {
    // With an idol's view open, back closes it as the idol's own tap does.
    if (selectedIdol >= 0) {
        // Going through click() keeps the idol and the panel in step. During a purchase the idol
        // is unpickable, so click() returns false and back does nothing until the awakening has
        // ended.
        if (Idol* idol = getIdol(selectedIdol)) idol->click();
        return;
    }
    backCallback(this);
}

void IdolRoom::buildBackground() {
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();

    rv::Sprite* background = rv::Sprite::create("Idol_room.png");
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(visible.width / 2.f, visible.height / 2.f);
    addChild(background, 1);

    const int earned = stats()->maxGoldEarned();
    const struct {
        int above;
        const char* frame;
    } piles[] = {{99, "gold_1.png"}, {199, "gold_2.png"}, {299, "gold_3.png"}};
    for (const auto& pile : piles) {
        // The thresholds rise, so the first one not passed ends the loop. With 250 earned, gold_1
        // and gold_2 are drawn on top of each other and gold_3 is not.
        if (earned <= pile.above) break;
        rv::Sprite* gold = rv::Sprite::createWithSpriteFrameName(pile.frame);
        gold->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
        addChild(gold, 1);
    }
}

void IdolRoom::buildIdols() {
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    // Room positions are given for a 768-point width; this shift centres them. A visible width of
    // 1024 gives 128.
    const float x0 = (visible.width - 768.f) / 2.f;

    // The note pinned in the Monkey's place is the middle of its own picture.
    if (rv::Texture2D* note = rv::TextureCache::current()->addImage("Monkey_Note.png")) {
        // Registered before the loop below, because createWithId() looks frames up by name in this
        // cache and returns null for one it cannot find.
        if (rv::SpriteFrame* frame = rv::SpriteFrame::createWithTexture(note, rv::Rect(46, 15, 160, 100)))
            rv::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "Monkey_Note.png");
    }

    for (int id = 0; id < kIdolCount; ++id) {
        Idol* idol = Idol::createWithId(id);
        // Stored even when null, so that the index always equals the idol id. Loops over
        // idolSprites therefore have to skip empty slots.
        idolSprites[size_t(id)] = idol;
        if (!idol) continue;
        const PlayerStats::IDOL& record = stats()->idols[size_t(id)];
        const IDOL_DEF& def = kIdolDefs[size_t(id)];
        idol->setPosition(origin.x + x0 + def.roomX, def.roomY);
        // The order matters: isAvailable(true) leaves the idol grey, and isActive() then turns it
        // white if it is on. For an idol that is not owned, isActive() returns without touching
        // it.
        idol->isAvailable(record.available);
        idol->isActive(record.active, false);
        addChild(idol, kIdolZ, id);
    }
}

// Builds the panel at scale 0, which is what isPanelOpen() reads as closed. Name, text, price and
// button are its children, so they grow and shrink with it; openPanel() replaces the placeholder
// strings before the panel grows.
void IdolRoom::buildPanel() {
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();

    infoPanel = rv::Sprite::createWithSpriteFrameName("dialogWindow.png");
    infoPanel->setScale(0.f);
    infoPanel->setAnchorPoint({0.5f, 0.5f});
    infoPanel->setPosition(origin.x + visible.width / 2.f, kPanelY);
    addChild(infoPanel, 6);
    const rv::Size panel = infoPanel->getContentSize();

    nameLabel = rv::Label::createWithBMFont("rv_font.fnt", "TEST", rv::TextHAlignment::CENTER);
    nameLabel->setAnchorPoint({0.5f, 0.f});
    nameLabel->setPosition(panel.width / 2.f, panel.height / 2.f + 64.f);
    nameLabel->setScale(0.4f);
    infoPanel->addChild(nameLabel);

    descriptionLabel = rv::Label::createWithSystemFont("TEST", "Adventure.ttf", 38);
    descriptionLabel->setAnchorPoint({0.5f, 0.5f});
    descriptionLabel->setPosition(panel.width / 2.f, panel.height / 2.f - 16.f);
    descriptionLabel->setAlignment(rv::TextHAlignment::CENTER);
    infoPanel->addChild(descriptionLabel);

    priceLabel = rv::Label::createWithBMFont("rv_font.fnt", "9999", rv::TextHAlignment::CENTER);
    priceLabel->setAnchorPoint({0.5f, 0.f});
    // Below the panel's bottom edge, in the panel's own points. refusePurchase() puts the label
    // back to exactly this place, so the two must agree.
    priceLabel->setPosition(panel.width / 2.f, kPriceY);
    priceLabel->setColor(rv::Color3B(112, 80, 15));
    priceLabel->setScale(0.5f);
    infoPanel->addChild(priceLabel, 5);

    buyButton = rv::MenuItemImage::create("coin_full.png", "coin_full.png",
                                          [this](rv::Ref* sender) { coinButtonCallback(sender); });
    buyButton->setAnchorPoint({0.5f, 0.5f});
    buyButton->setPosition(panel.width / 2.f, -96.f);
    rv::Menu* buyMenu = rv::Menu::create(buyButton, nullptr);
    buyMenu->setPosition(0.f, 0.f);
    infoPanel->addChild(buyMenu, 4);
}

// Only prepares the two streams; they join the tree in PlayCoinEffects(). Either may be null, and
// each later use checks for that.
void IdolRoom::buildCoinStreams() {
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const float x0 = (visible.width - 768.f) / 2.f;

    coinStreamFg = ReducedMotion::calm(rv::ParticleSystemQuad::create("Coin_Purchase_FG.plist"));
    if (coinStreamFg) {
        const rv::Vec2 from(counterWindow->getCoinPageWidth() / 3.f + origin.x, kCounterY);
        const rv::Vec2 to(origin.x + visible.width / 2.f, kStreamTargetY);
        coinStreamFg->setPosition(from);
        coinStreamFg->setAngle(streamAngle(from, to));
    }
    coinStreamBg = ReducedMotion::calm(rv::ParticleSystemQuad::create("Coin_Purchase_BG.plist"));
    if (coinStreamBg) coinStreamBg->setPosition(x0 + 412.f, 148.f);
}

// From (100, 900) to (400, 600), dx / length is 0.707, the angle is 45 degrees and the result 315,
// which is down to the right. The sign of dy is lost in the length, so an upward target would give
// the same 315. Two equal points give 360 without dividing by zero, and the clamp keeps rounding
// from pushing acos out of its domain.
float IdolRoom::streamAngle(const rv::Vec2& from, const rv::Vec2& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The unsigned angle from +x: the streams only ever aim downwards, so measuring it clockwise
    // from a full turn gives the emitter's counter-clockwise degrees.
    const float a = length > 0.f ? std::acos(std::clamp(dx / length, -1.f, 1.f)) : 0.f;
    return 360.f - a * 180.f / 3.141592f;
}

void IdolRoom::onEnter() {
    rv::Layer::onEnter();
    FMODWrapper::getInstance()->PlayGameMusic();
}

// Listening starts only when the transition is over, so a back press during the fade into the room
// is not answered here. The early return keeps a second call from registering a second listener.
void IdolRoom::onEnterTransitionDidFinish() {
    rv::Layer::onEnterTransitionDidFinish();
    if (backListener) return;
    backListener = rv::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        rv::Application::kBackEvent, [this](rv::EventCustom*) { goBack(); });
}

void IdolRoom::onExit() {
    if (backListener) {
        rv::Director::getInstance()->getEventDispatcher()->removeEventListener(backListener.get());
        backListener.reset();
    }
    rv::Layer::onExit();
    // A fixed-priority listener is not tied to the room's place in the scene, and its callback
    // uses `this`, so it is taken out by hand.
    rv::Director::getInstance()->getEventDispatcher()->removeEventListener(idolTapListener.get());
    PlayerStats* s = stats();
    // The flags as the player leaves them become the state for the start of play. They are copied
    // before the save so that both are written together.
    for (PlayerStats::IDOL& record : s->idols) record.activeAtPlayStart = record.active;
    s->UpdatePlayerData();
}

// Gives null for -1 as well as for a slot whose idol could not be made, so selectedIdol can be
// passed in unchecked.
Idol* IdolRoom::getIdol(int id) const {
    if (id < 0 || id >= int(idolSprites.size())) return nullptr;
    return idolSprites[size_t(id)];
}

// Judged by the scale on screen, so it lags behind selectedIdol in both directions. With a final
// scale of 1, an opening panel counts as open about 0.8 s after the tap (0.75 s delay plus a tenth
// of 0.5 s), and a closing one for about 0.45 s more. Code that must know the room is idle tests
// both.
bool IdolRoom::isPanelOpen() const { return infoPanel && infoPanel->getScale() > 0.1f; }

void IdolRoom::setAllPickable(bool on) {
    for (Idol* idol : idolSprites)
        if (idol) idol->pickable(on);
}

void IdolRoom::handleIdolClicked(Idol* idol) {
    if (!idol->pickable()) return;
    // The idol ignores taps while it moves; so must the panel, or the two fall out of step (the
    // panel open over an idol at home, or closed under an enlarged one). The idol arrives 0.75 s
    // after the tap that opens it but the panel counts as open only once its scale passes 0.1,
    // a few frames later: until the two agree a tap is ignored.
    if (idol->getIsMoving() || idol->isWindowOpen() != isPanelOpen()) return;
    // handleClick() flips the idol's window state at once, but the panel's scale has not moved
    // yet. spawnWindow() therefore still sees the old panel state and takes the matching branch.
    idol->handleClick();
    spawnWindow(idol->getId());
}

void IdolRoom::spawnWindow(int id) {
    if (!getIdol(id)) return;
    if (isPanelOpen())
        closePanel(id);
    else
        openPanel(id);
    // Opening the view of an owned idol switches it on or off, so the change is saved straight
    // away.
    stats()->UpdatePlayerData();
}

void IdolRoom::closePanel(int id) {
    // Ends sequences running on the room itself. A tap cannot cut a purchase short this way,
    // because the idol becomes pickable again only in the last step of the awakening.
    stopAllActions();
    // Cleared before the panel has shrunk, so a press on the buy button during the closing does
    // nothing.
    selectedIdol = -1;
    infoPanel->stopAllActions();
    // The other idols become pickable only after the shrink; a tap on one of them during it is
    // ignored.
    infoPanel->runAction(rv::Sequence::create(rv::ScaleTo::create(kPanelCloseSeconds, 0.f),
                                              rv::CallFunc::create([this] { setAllPickable(true); }),
                                              nullptr));
    getIdol(id)->setLocalZOrder(kIdolZ);
    // The beams and orb repeat forever once shown and would stay in the room if they were not
    // taken away here.
    if (activationGlowShown) {
        activationGlowShown = false;
        removeChildByTag(kBeamsTag);
        removeChildByTag(kOrbTag);
    }
}

// Fills the panel for one idol and makes that idol the only pickable one. Opening is also the
// on/off switch: an owned idol changes state each time its view opens, while one for sale shows
// its price instead.
void IdolRoom::openPanel(int id) {
    Idol* idol = getIdol(id);
    selectedIdol = id;
    descriptionLabel->setString(idol->getIdolText());
    nameLabel->setString(idol->getIdolName());
    // Must follow both setString() calls, because it measures the texts they set.
    fitPanelText();
    idol->setLocalZOrder(kSelectedIdolZ);
    for (Idol* other : idolSprites)
        if (other) other->pickable(other == idol);

    if (!idol->isAvailable() && id != PlayerStats::kMonkey) {
        priceLabel->setVisible(true);
        buyButton->setVisible(true);
        // The awakening and the branch below both leave the button at scale 0, so it has to be
        // restored for the next idol on sale.
        buyButton->setScale(1.f);
    } else {
        priceLabel->setVisible(false);
        buyButton->setVisible(false);
        buyButton->setScale(0.f);
        // For a Monkey not yet found this changes nothing, since isActive() ignores idols that are
        // not owned.
        idol->isActive(!idol->isActive(), true);
    }
    char price[16];
    std::snprintf(price, sizeof price, "%d", stats()->idols[size_t(id)].cost);
    priceLabel->setString(price);

    rv::Director* director = rv::Director::getInstance();
    // Shrinks the panel on narrow screens and never enlarges it. At content scale 1, a visible
    // width of 560 gives 0.8, and 768 gives 1.097, which is cut to 1.
    const float scale =
        std::min(director->getVisibleSize().width / 700.f * director->getContentScaleFactor(), 1.f);
    infoPanel->runAction(rv::Sequence::create(rv::DelayTime::create(kPanelOpenDelay),
                                              rv::ScaleTo::create(kPanelOpenSeconds, scale), nullptr));
}

// The panel's gold frame encloses x 20..636 and y 26..302 (y up) of its 660 x 320 frame. The
// name sits on its baseline line at y 224 as the heading; the description, centred at y 144,
// wraps to the frame's inner width and shrinks until its lines fit between the frame's bottom
// and the name.
void IdolRoom::fitPanelText() {
    constexpr float kTextWidth = 540.f;
    constexpr float kNameScale = 0.5f;
    constexpr float kDescriptionHeight = 144.f;
    // The content size does not include the label's scale, so the factor is applied by hand. A
    // name 1200 wide would take 600 at 0.5, so it gets 540 / 1200 = 0.45.
    const float nameWidth = nameLabel->getContentSize().width;
    nameLabel->setScale(nameWidth * kNameScale > kTextWidth ? kTextWidth / nameWidth : kNameScale);

    float scale = 1.f;
    // Dividing the wrap width by the scale keeps the drawn width at 540 while smaller letters fit
    // more on each line, so the text has to be measured again each time. A height of 200 at scale
    // 1 exceeds 144, so the next try uses 0.92 with a wrap width of about 587. Twelve tries limit
    // the shrinking to about 0.37. Each call starts from 1 again, so a short text after a long one
    // is full size.
    for (int attempt = 0; attempt < 12; ++attempt) {
        descriptionLabel->setDimensions(kTextWidth / scale, 0.f);
        const rv::Size text = descriptionLabel->getContentSize();
        if (text.height * scale <= kDescriptionHeight) break;
        scale *= 0.92f;
    }
    descriptionLabel->setScale(scale);
}

void IdolRoom::coinButtonCallback(rv::Ref*) {
    // Guards the index below: -1 turned into size_t would lie far outside the array.
    if (selectedIdol < 0) return;
    PayForIdol(stats()->idols[size_t(selectedIdol)].cost);
}

void IdolRoom::PayForIdol(int price) {
    Idol* idol = getIdol(selectedIdol);
    if (!idol || selectedIdol == PlayerStats::kMonkey) return;
    PlayerStats* s = stats();
    // A purchase in progress keeps its idol unpickable until the awakening ends; a second press
    // meanwhile would take the price again.
    if (idol->isActive() || !idol->pickable()) return;
    // Gold equal to the price is enough and leaves the player with 0.
    if (s->numberOfCoinsCollected() < price) {
        refusePurchase();
        return;
    }

    idol->pickable(false);
    // The purchase is whole in the player stats, and saved, the moment it is paid for: a save
    // during the drain (a quit, a trip to the background) must never hold part of the price
    // without the idol. The drain and the awakening are only what the player sees.
    PlayerStats::IDOL& record = s->idols[size_t(selectedIdol)];
    s->numberOfCoinsCollected(s->numberOfCoinsCollected() - std::max(price, 0));
    // Written straight to the record, not through idol->isAvailable(true), which would swap the
    // picture now. The idol keeps its dark look until ActivateIdolEffect().
    record.available = true;
    record.active = true;
    s->UpdatePlayerData();
    if (price <= 0) {
        // Nothing to drain: awaken it as the last coin would.
        coinsToPay = 0;
        runAction(rv::Sequence::create(rv::DelayTime::create(kAfterPaymentDelay),
                                       rv::CallFunc::create([this] { ActivateIdolEffect(); }), nullptr));
        return;
    }
    // A value above 0 is what makes update() start draining.
    coinsToPay = price;
    PlayCoinEffects();
}

void IdolRoom::refusePurchase() {
    FMODWrapper* audio = FMODWrapper::getInstance();
    audio->PlaySingleEvent(audio->getEventID(SoundEvent::HudNegative));
    // A second refusal mid-shake starts over from the price's own place.
    priceLabel->stopActionByTag(kPriceShakeTag);
    priceLabel->setPosition(infoPanel->getContentSize().width / 2.f, kPriceY);
    std::vector<rv::FiniteTimeAction*> swings;
    // Half a swing out, three full swings there and back, and half a swing home: 12, then -24 and
    // +24 three times, then -12. The sum is 0, so the label ends where it began, after 0.025 + 6 *
    // 0.05 + 0.025 = 0.35 s.
    swings.push_back(rv::MoveBy::create(kPriceShakeSwing / 2.f, rv::Vec2(kPriceShakeDx, 0.f)));
    for (int i = 0; i < kPriceShakeSwings; ++i) {
        swings.push_back(rv::MoveBy::create(kPriceShakeSwing, rv::Vec2(-2.f * kPriceShakeDx, 0.f)));
        swings.push_back(rv::MoveBy::create(kPriceShakeSwing, rv::Vec2(2.f * kPriceShakeDx, 0.f)));
    }
    swings.push_back(rv::MoveBy::create(kPriceShakeSwing / 2.f, rv::Vec2(-kPriceShakeDx, 0.f)));
    rv::Action* shake = rv::Sequence::create(swings);
    shake->setTag(kPriceShakeTag);
    priceLabel->runAction(shake);
}

void IdolRoom::refreshAffordableMarks() {
    if (affordableMarks) affordableMarks->refresh(idolSprites, *stats());
}

void IdolRoom::PlayCoinEffects() {
    for (rv::ParticleSystemQuad* stream : {coinStreamFg.get(), coinStreamBg.get()}) {
        if (!stream) continue;
        // finishPayment() leaves the streams with a short duration and self-removal. Both are
        // undone here, so that the streams run for as long as the drain lasts, however high the
        // price.
        stream->setDuration(-1.f);
        stream->setAutoRemoveOnFinish(false);
        stream->resetSystem();
    }
    // A stream of the previous purchase may still be finishing in the tree; it just carries on.
    if (coinStreamFg && !coinStreamFg->getParent()) addChild(coinStreamFg.get(), 11);
    runAction(rv::Sequence::create(rv::DelayTime::create(kBgStreamDelay), rv::CallFunc::create([this] {
                                       if (coinStreamBg && !coinStreamBg->getParent())
                                           addChild(coinStreamBg.get(), 10);
                                   }),
                                   nullptr));
}

void IdolRoom::update(float dt) {
    rv::Layer::update(dt);
    shine();

    if (coinsToPay <= 0) return;
    // One coin goes per frame, not per unit of time, so the length of the drain depends on price
    // and frame rate: 300 coins take about 5 s at 60 frames a second. The test above stops at 0,
    // so finishPayment() runs once for each drain.
    coinsToPay -= 1;
    // One sound for every third coin, including the last one, since 0 % 3 is 0.
    if (coinsToPay % 3 == 0) FMODWrapper::getInstance()->createEventInstanceAndStart(SoundEvent::CoinCount);
    // The price already left the stats; the counter shows what is still draining.
    counterWindow->setCoinValue(stats()->numberOfCoinsCollected() + coinsToPay);
    if (coinsToPay == 0) finishPayment();
}

void IdolRoom::shine() {
    // r lies in 0..999 and 21 of these values pass the test below, so a sparkle appears in about 2
    // % of frames, a little over one a second at 60 frames a second.
    const long r = lrand48() % 1000;
    const int earned = stats()->maxGoldEarned();
    // The steps match the gold piles drawn by buildBackground(), and GetSparkPos() numbers its
    // regions to suit: 250 earned gives regions 0..3. Below 100 there are none, and the test for 0
    // also protects the modulo.
    const int regions = earned >= 300 ? 6 : earned >= 200 ? 4 : earned >= 100 ? 2 : 0;
    if (r > 20 || regions == 0) return;
    const rv::Vec2 at = Idol::GetSparkPos(int(lrand48() % regions));
    // The sparkle keeps its own short emission: made endless it would never finish, never
    // remove itself, and the room would fill up with them for as long as it stays open.
    addEffect(this, "Shine.plist", at, 5);
}

void IdolRoom::finishPayment() {
    for (rv::ParticleSystemQuad* stream : {coinStreamFg.get(), coinStreamBg.get()}) {
        if (!stream) continue;
        // The streams run out over half a second instead of stopping dead, then leave the tree.
        // The room's own references keep them for the next purchase.
        stream->setDuration(0.5f);
        stream->setAutoRemoveOnFinish(true);
    }
    runAction(rv::Sequence::create(rv::DelayTime::create(kAfterPaymentDelay),
                                   rv::CallFunc::create([this] { ActivateIdolEffect(); }), nullptr));
}

// Plays the awakening as a timed sequence on the room. The burst comes at 0.5 s and the white
// flash starts at 1.25 s; at 2 s the flash is full, the glow appears and the idol changes its
// picture. The idol can be tapped again only after that last step, so selectedIdol and the
// captured pointer hold throughout.
void IdolRoom::ActivateIdolEffect() {
    const int id = selectedIdol;
    Idol* idol = getIdol(id);
    if (!idol) return;

    priceLabel->setVisible(false);
    activationGlowShown = true;
    buyButton->runAction(rv::Sequence::create(rv::ScaleTo::create(0.5f, 0.f), rv::CallFunc::create([this] {
                                                  addEffect(this, "Treasure_Pickup.plist",
                                                            rv::Vec2(412.f, 148.f), 11);
                                              }),
                                              nullptr));
    FMODWrapper::getInstance()->createEventInstanceAndStart(SoundEvent::RelicActivate);

    runAction(rv::Sequence::create(
        rv::DelayTime::create(0.5f), rv::CallFunc::create([this, idol] {
            addEffect(this, "Relic_Purchased.plist", idol->getPosition(), 6);
        }),
        rv::DelayTime::create(0.75f), rv::CallFunc::create([this] {
            // Drawn at z 14, above the panel, counter and coin streams. It starts transparent and
            // reaches full white just as the next step runs, so the change of picture happens
            // behind it.
            rv::Sprite* white = rv::Sprite::create("bg_white.png");
            white->setPosition(384.f, 512.f);
            white->setOpacity(0);
            white->runAction(rv::FadeIn::create(0.75f));
            addChild(white, 14, kWhiteFlashTag);
        }),
        rv::DelayTime::create(0.75f), rv::CallFunc::create([this, idol] {
            // With light movement reduced, the beams and orb still appear but stand still.
            rv::Sprite* beams = rv::Sprite::createWithSpriteFrameName("LIGHT_BEAMS.png");
            beams->setPosition(idol->getPosition());
            beams->setScale(3.0f);
            if (ReducedMotion::lightMoves())
                beams->runAction(rv::RepeatForever::create(rv::RotateBy::create(1.f, 90.f)));
            addChild(beams, 4, kBeamsTag);

            rv::Sprite* orb = rv::Sprite::createWithSpriteFrameName("ORB_YELLOW.png");
            orb->setPosition(idol->getPosition());
            orb->setScale(3.5f);
            orb->setOpacity(215);
            if (ReducedMotion::lightMoves())
                orb->runAction(rv::RepeatForever::create(rv::Sequence::create(
                    rv::ScaleTo::create(0.75f, 5.5f), rv::ScaleTo::create(0.75f, 3.5f), nullptr)));
            addChild(orb, 4, kOrbTag);
            removeChildByTag(kWhiteFlashTag);

            // The record already says owned and on; these calls bring the look up to date.
            // isAvailable(true) puts in the coloured picture but tints it grey, so the white must
            // come after it. Passing false avoids a second sparkle on top of the burst.
            idol->isAvailable(true);
            idol->pickable(true);
            idol->setColor(rv::Color3B::WHITE);
            idol->isActive(true, false);
            // Waits until here although the gold left the stats at payment, so the marks change
            // together with the idol's look.
            refreshAffordableMarks();
        }),
        nullptr));
}

void IdolRoom::backCallback(rv::Ref*) {
    // Only while browsing: with a panel open, or opening, an idol's view is open too.
    if (isPanelOpen() || selectedIdol >= 0) return;
    // The room need not save here: onExit() does that when the scene is replaced.
    rv::Scene* scene = rv::Scene::create();
    scene->useImages(MainMenu::images());
    if (MainMenu* menu = MainMenu::create()) scene->addChild(menu);
    rv::Director::getInstance()->replaceScene(rv::TransitionFade::create(1.2f, scene));
}
