#pragma once
// One idol on screen: the idol room's ten and the game scene's Bat and Eagle buttons. The idol
// reads and writes its own record in the player stats by id (owned = `available`, switched on =
// `active`); the look follows: the dark picture until owned, then the coloured one, grey while
// off and white while on.
//
// A touch that begins on the idol is reported as the custom event "IDOL_CLICKED" with the idol
// as user data; the idol itself does nothing else with it (the room or the game scene decides).
// Only one idol's info view can be open at a time across all idols: while one is open, touches
// on every other idol are ignored.
//
// Ownership: an autoreleased engine sprite. Its touch listener is registered by the constructor
// (scene-graph priority, not swallowing) and removed by the destructor. The Monkey's level label
// is a child.
#include <string>

#include "IdolCatalogue.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"

namespace rv {
class Label;
class SpriteFrame;
}  // namespace rv

class Idol : public rv::Sprite {
  public:
    static constexpr int kNoIdol = kIdolCount;  // one past the last id: no idol
    // Width of the band along the left and bottom edges that does not take taps, in the idol's
    // own points (the pictures have a transparent margin there).
    static constexpr float kHitInset = 25.f;
    static constexpr float kHomeScale = 0.5f;
    static constexpr float kOpenScale = 1.75f;
    static constexpr float kMoveSeconds = 0.75f;
    static constexpr float kCloseDelay = 0.5f;

    // The usual way to make one: picture, texts and id from the catalogue; the not-yet-found
    // Monkey shows its note with today's level. Null when the picture's frame is missing. The
    // caller then gives it its look with isAvailable(record.available) and
    // isActive(record.active, false).
    static Idol* createWithId(int id);
    // Null, with the log line "Invalid spriteFrameName: NAME", when the frame is unknown.
    static Idol* createWithSpriteFrameName(const std::string& name);
    // Initialised with the frame and scaled to 0.5; null for a null frame.
    static Idol* createWithSpriteFrame(rv::SpriteFrame* frame);

    ~Idol() override;

    void setIdolText(const std::string& text) { description = text; }
    const std::string& getIdolText() const { return description; }
    // The display name ("Bat"); also the node's name, so a parent can find it by name.
    void setName(const std::string& name);
    const std::string& getIdolName() const { return displayName; }
    void setId(int newId) { id = newId; }
    int getId() const { return id; }
    bool pickable() const { return isPickable; }
    void pickable(bool on) { isPickable = on; }
    void setIsMoving(bool moving) { isMoving = moving; }
    bool getIsMoving() const { return isMoving; }
    bool isWindowOpen() const { return windowOpen; }
    const rv::Vec2& getHomePosition() const { return homePosition; }
    rv::Label* getMonkeyLevelLabel() const { return monkeyLevelLabel; }

    // The record's flags for this id (false for an id outside the catalogue).
    bool isAvailable() const;
    bool isActive() const;
    // Stores `owned`; once owned the idol shows its coloured picture, tinted grey, and the found
    // Monkey gets its 5x text.
    void isAvailable(bool owned);
    // Only for an owned idol (otherwise nothing at all changes): stores `on`, optionally plays the
    // pick-up sparkle over the idol, and tints white when on, grey when off.
    void isActive(bool on, bool withEffect);

    // The note's level number for the Monkey that has not been found today.
    void setupUnearnedMonkey();
    // What a touch on the idol does, for the keys: "IDOL_CLICKED" when the idol takes taps now
    // (it is pickable, and no other idol's info view is open). False when it does not.
    bool click();
    bool takesTaps() const;
    // The room's answer to a tap: opens the info view (with the positive sound) or closes the
    // open one (negative sound). Ignored while an open or close animation runs.
    void handleClick();
    // Enlarges the idol to 1.75 over the top middle of the screen in 0.75 s.
    void spawnInfoWindow();
    // After 0.5 s, shrinks it back to 0.5 at its home position in 0.75 s.
    void closeWindow();

    // A random point in one of the six regions of the idol room where the gold piles shine
    // (design points). Draws x, then y, from lrand48.
    static rv::Vec2 GetSparkPos(int region);

    // Some idol's info view is open. Class-wide; an idol whose view is open clears it when it is
    // destroyed, since a view cannot stay open without its idol.
    static bool _windowIsVisible;

  private:
    Idol();
    bool handleTouchBegan(rv::Touch* touch);

    std::string description;
    std::string displayName;
    rv::RefPtr<rv::EventListenerTouchOneByOne> idolTouchListener;
    rv::Label* monkeyLevelLabel = nullptr;  // a child while set
    rv::Vec2 homePosition;
    bool homeSaved = false;
    bool isMoving = false;
    int id = kNoIdol;
    bool isPickable = true;
    bool windowOpen = false;
};
