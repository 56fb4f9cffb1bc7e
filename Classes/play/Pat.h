#pragma once
// The explorer standing at the foot of the board. A sprite with five prepared frame animations
// and a small state that only decides whether the idle loop goes on: it walks in when a board
// starts, idles with random pauses, panics after a counted strike, runs to the chest when the
// path is complete and spins while picking up the treasure. It never reads input.
//
// Ownership: an autoreleased engine sprite; the five animations are retained for the sprite's
// lifetime. All timing runs as actions on the sprite itself, so removing the sprite from the
// scene (cleanup) ends every loop.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

enum PAT_STATES { PAT_IDLE = 0, PAT_RUNNING = 1, PAT_PICKUP = 2, PAT_PANIC = 3 };

class Pat : public rv::Sprite {
  public:
    // Null, with one error line, when the sprite-frame cache has no frame of that name.
    static Pat* createWithSpriteFrameName(const std::string& name);
    static Pat* createWithSpriteFrame(rv::SpriteFrame* frame);

    void setState(PAT_STATES newState) { state = newState; }
    PAT_STATES getState() const { return state; }

    // Builds the five animations and starts the idle loop (whatever the state).
    void initAnims();
    // One step of the idle loop: in PAT_IDLE, waits 1.5 to 5.0 s, idles once and steps again;
    // in any other state it does nothing, which ends the loop. Not the per-frame tick.
    void update();
    using rv::Sprite::update;

    // Walks up to (centre x, 65) in 1.0 s; leaves the state and other actions alone.
    void enterTheTemple();
    // Stops everything, panics, and returns to idling 3.5 to 5.0 s later.
    void panic();
    // Stops everything and runs up to the chest, (centre x, 925), in 1.5 s.
    void runToTreasure();
    // Stops everything and plays the pick-up spin with its sound.
    void spin();

  private:
    void runIdleStep();

    rv::RefPtr<rv::Animation> idleAnim;
    rv::RefPtr<rv::Animation> panicAnim;
    rv::RefPtr<rv::Animation> runAnim;
    rv::RefPtr<rv::Animation> enterAnim;
    rv::RefPtr<rv::Animation> pickupAnim;
    PAT_STATES state = PAT_IDLE;
};
