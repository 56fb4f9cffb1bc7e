/*
 * Draws one idol, turns taps on it into a custom event and moves it between its home place and the
 * enlarged view. Ownership and on/off state are not kept in the object: the flag methods go
 * through recordFor() to the player stats, so idols with the same id share them. A touch runs
 * through handleTouchBegan() and click() to the event; whoever receives that calls handleClick(),
 * which opens or closes the view. The class-wide _windowIsVisible and the idol's own windowOpen
 * change together, and they decide in takesTaps() which idol may be tapped.
 */
#include "Idol.h"

#include <cstdio>
#include <cstdlib>

#include "CustomEvents.h"
#include "FMODWrapper.h"
#include "IdolCatalogue.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/SpriteFrameCache.h"

// Set by spawnInfoWindow(), cleared by closeWindow() and by the destructor of the idol whose view
// is open.
bool Idol::_windowIsVisible = false;

namespace {

constexpr const char* kTag = "Idol";
const rv::Color3B kGrey{95, 95, 95};
const rv::Color4B kNoteInk{102, 60, 27, 255};
constexpr int kEffectZ = 11;
constexpr int kOpenZ = 4;
constexpr int kHomeZ = 3;

// Null for an id outside 0..9. A new idol starts with kNoIdol (10), so until setId() runs its
// flags read false and its setters do nothing.
PlayerStats::IDOL* recordFor(int id) {
    if (id < 0 || id >= kIdolCount) return nullptr;
    return &PlayerStatsAccess::GetPlayerStats()->idols[size_t(id)];
}

void playOneShot(SoundEvent event) {
    FMODWrapper* audio = FMODWrapper::getInstance();
    audio->PlaySingleEvent(audio->getEventID(event));
}

}  // namespace

// The callback captures a bare `this`, so the listener must not stay registered longer than the
// idol; the destructor takes it out. With swallowing off, a tap the idol claims still reaches the
// listeners after it.
Idol::Idol() {
    idolTouchListener = rv::EventListenerTouchOneByOne::create();
    idolTouchListener->setSwallowTouches(false);
    idolTouchListener->onTouchBegan = [this](rv::Touch* touch, rv::Event*) {
        return handleTouchBegan(touch);
    };
    rv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        idolTouchListener.get(), this);
}

Idol::~Idol() {
    rv::Director::getInstance()->getEventDispatcher()->removeEventListener(idolTouchListener.get());
    // Only the idol that owns the open view may clear the shared flag. Without the test,
    // destroying some other idol would let taps through while a view is still open.
    if (windowOpen) _windowIsVisible = false;
}

Idol* Idol::createWithId(int id) {
    PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();
    // A new day takes the Monkey away: learn that before its flags decide the picture.
    stats->getMonkeyLevel();

    const PlayerStats::IDOL* record = recordFor(id);
    if (!record) {
        rv::logE(kTag, "no idol with id " + std::to_string(id));
        return nullptr;
    }
    // True for every id but 0, whatever its record says; only the Monkey has a separate picture
    // for "not found". An owned idol also starts with the dark picture here, until
    // isAvailable(true) swaps it.
    const bool monkeyFound = id != 0 || record->available;
    Idol* idol = createWithSpriteFrameName(monkeyFound ? kIdolDefs[size_t(id)].darkImage : kIdolDefs[0].specialImage);
    if (!idol) return nullptr;
    idol->setIdolText(kIdolDefs[size_t(id)].text);
    idol->setId(id);
    idol->setName(kIdolDefs[size_t(id)].name);
    if (!monkeyFound) idol->setupUnearnedMonkey();
    return idol;
}

Idol* Idol::createWithSpriteFrameName(const std::string& name) {
    rv::SpriteFrameCache* cache = rv::SpriteFrameCache::getInstance();
    // Asking hasSpriteFrame() first means an unknown name ends in the log line below and a null
    // result.
    rv::SpriteFrame* frame = cache->hasSpriteFrame(name) ? cache->getSpriteFrameByName(name) : nullptr;
    if (!frame) {
        char message[256];
        std::snprintf(message, sizeof message, "Invalid spriteFrameName: %s", name.c_str());
        rv::logE(kTag, message);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Idol* Idol::createWithSpriteFrame(rv::SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* idol = new Idol();
    if (!idol->initWithSpriteFrame(frame)) {
        delete idol;
        return nullptr;
    }
    idol->setScale(kHomeScale);
    idol->autorelease();
    return idol;
}

void Idol::setName(const std::string& name) {
    displayName = name;
    rv::Sprite::setName(name);
}

bool Idol::isAvailable() const {
    const PlayerStats::IDOL* record = recordFor(id);
    return record && record->available;
}

bool Idol::isActive() const {
    const PlayerStats::IDOL* record = recordFor(id);
    return record && record->active;
}

// Disowning only stores the flag and leaves picture and tint alone. Owning always ends in grey,
// even for an idol that is switched on, so isActive() has to be called afterwards to bring back
// the white.
void Idol::isAvailable(bool owned) {
    PlayerStats::IDOL* record = recordFor(id);
    if (!record) return;
    record->available = owned;
    if (!owned) return;
    setColor(kGrey);
    setSpriteFrame(kIdolDefs[size_t(id)].image);
    if (id == PlayerStats::kMonkey) description = kIdolDefs[PlayerStats::kMonkey].specialText;
}

// The sparkle plays for switching off as well as on. It is a child placed in the idol's own
// points, so it follows the idol's movement and scale.
void Idol::isActive(bool on, bool withEffect) {
    PlayerStats::IDOL* record = recordFor(id);
    if (!record || !record->available) return;
    record->active = on;
    if (withEffect) {
        if (rv::ParticleSystemQuad* sparkle =
                ReducedMotion::calm(rv::ParticleSystemQuad::create("Treasure_Pickup.plist"))) {
            const rv::Size size = getContentSize();
            sparkle->setPosition(size.width / 2.f, size.height / 2.f);
            sparkle->setAutoRemoveOnFinish(true);
            addChild(sparkle, kEffectZ);
        }
    }
    setColor(on ? rv::Color3B::WHITE : kGrey);
}

// The label is placed relative to getPosition(), although it is a child. createWithId() calls this
// before the caller has positioned the idol; called later, the number would be shifted by the
// idol's own position.
void Idol::setupUnearnedMonkey() {
    char text[16];
    std::snprintf(text, sizeof text, "%d ", PlayerStatsAccess::GetPlayerStats()->getMonkeyLevel());
    rv::Label* label = rv::Label::createWithSystemFont(text, "Adventure.ttf", 64);
    if (!label) return;
    label->setTextColor(kNoteInk);
    label->setAnchorPoint({0.5f, 0.5f});
    const rv::Vec2 at = getPosition();
    const rv::Size size = getContentSize();
    label->setPosition(at.x + size.width / 2.66f, at.y + size.height / 2.f);
    addChild(label, kEffectZ);
    monkeyLevelLabel = label;
}

bool Idol::handleTouchBegan(rv::Touch* touch) {
    const rv::Vec2 p = convertTouchToNodeSpace(touch);
    const rv::Size size = getContentSize();
    // The last two arguments are width and height, so only the left and bottom bands are cut off:
    // a picture 200 wide takes taps from x 25 to 200. The test is in unscaled points, so at the
    // home scale of 0.5 the band is 12.5 points on screen.
    const rv::Rect hitArea(kHitInset, kHitInset, size.width - kHitInset, size.height - kHitInset);
    return hitArea.containsPoint(p) && click();
}

// The idol with the open view must keep taking taps, because its next tap is what closes the view.
bool Idol::takesTaps() const { return isPickable && (windowOpen || !_windowIsVisible); }

bool Idol::click() {
    if (!takesTaps()) return false;
    rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::kIdolClicked, this);
    return true;
}

// The choice rests on the class-wide flag, not on this idol's windowOpen. It is right only because
// takesTaps() has already turned away taps on other idols while a view is open.
void Idol::handleClick() {
    if (isMoving) return;
    if (!_windowIsVisible) {
        playOneShot(SoundEvent::HudPositive);
        spawnInfoWindow();
    } else {
        playOneShot(SoundEvent::HudNegative);
        closeWindow();
    }
}

void Idol::spawnInfoWindow() {
    // Home is recorded on the first opening only, so later openings keep returning the idol to
    // that same place.
    if (!homeSaved) {
        homePosition = getPosition();
        homeSaved = true;
    }
    // Left edge of the 768-point design area centred on the screen. With a visible width of 1024,
    // x0 is 128 and the idol travels to x 512.
    const float x0 = (rv::Director::getInstance()->getVisibleSize().width - 768.f) / 2.f;
    runAction(rv::Sequence::create(
        rv::Spawn::createWithTwoActions(rv::ScaleTo::create(kMoveSeconds, kOpenScale),
                                        rv::MoveTo::create(kMoveSeconds, rv::Vec2(x0 + 384.f, 730.f))),
        rv::CallFunc::create([this] { setIsMoving(false); }), nullptr));
    // The flags change at once, not when the animation ends, so other idols stop taking taps
    // immediately. isMoving stays set until the closing CallFunc and makes handleClick() ignore
    // taps meanwhile.
    setLocalZOrder(kOpenZ);
    isMoving = true;
    _windowIsVisible = true;
    windowOpen = true;
}

void Idol::closeWindow() {
    runAction(
        rv::Sequence::create(rv::DelayTime::create(kCloseDelay),
                             rv::Spawn::createWithTwoActions(rv::ScaleTo::create(kMoveSeconds, kHomeScale),
                                                             rv::MoveTo::create(kMoveSeconds, homePosition)),
                             rv::CallFunc::create([this] { setIsMoving(false); }), nullptr));
    setLocalZOrder(kHomeZ);
    isMoving = true;
    // The shared flag drops now, though this idol needs 0.5 + 0.75 = 1.25 s to get home; isMoving
    // covers that time for this idol.
    _windowIsVisible = false;
    windowOpen = false;
}

rv::Vec2 Idol::GetSparkPos(int region) {
    // Each coordinate is its own statement so that x is always drawn before y.
    float x = 0.f;
    float y = 0.f;
    // Offsets and moduli give each region's box: region 1 is x 658..757 and y 0..124. The default
    // serves region 5 and any number outside 0..4.
    switch (region) {
        case 0:
            x = float(lrand48() % 125);
            y = float(lrand48() % 124);
            break;
        case 1:
            x = float(lrand48() % 100 + 658);
            y = float(lrand48() % 125);
            break;
        case 2:
            x = float(lrand48() % 56 + 88);
            y = float(lrand48() % 100 + 280);
            break;
        case 3:
            x = float(lrand48() % 100 + 575);
            y = float(lrand48() % 150 + 250);
            break;
        case 4:
            x = float(lrand48() % 170);
            y = float(lrand48() % 240 + 784);
            break;
        default:
            x = float(lrand48() % 273 + 495);
            y = float(lrand48() % 75 + 884);
            break;
    }
    return {x, y};
}
