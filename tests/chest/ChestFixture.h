#pragma once
// The game-scene fixture with what the chest and game-over tests add: a fixed calendar day (so
// the Monkey's board is known), idols ordered by price as a load would order them, the
// process-wide new-idol position back at its start, and helpers that play a board through the
// touch input: right taps to its end, or wrong taps until the game is over.
#include <functional>
#include <string>

#include "../game/GameFixture.h"
#include "engine/base/Vec2.h"

class PlayerStats;

namespace rv {
class Node;
class Sprite;
}  // namespace rv

class ChestFixture : public GameFixture {
  public:
    static constexpr int kMonkey = 0, kBat = 1, kCat = 2, kEagle = 4, kElephant = 5, kHippo = 7, kWolf = 9;

  protected:
    void SetUp() override;

    // Seeds lrand48 so that its next draw, mod 100, satisfies `pred` (the chest's first draw);
    // returns the seed.
    static long seedForTreasure(const std::function<bool(long)>& pred);

    // A touch that begins and ends on `p` within one frame's input.
    void press(rv::Vec2 p);
    // Taps `node`'s centre (world) through the touch input: down, a frame, up.
    void pressNode(rv::Node* node);

    // Plays the board right to its end: returns once "PATH_COMPLETE" has been handled.
    bool completeBoard();
    // Fails three times on the current board; returns in the frame "GAME_OVER" was handled in.
    bool strikeOut();

    // Children of the layer that are particle systems at z-order `z`.
    int particlesAtZ(int z) const;
    // Whether `sprite` shows the sheet frame called `frame`.
    static bool showsFrame(rv::Sprite* sprite, const std::string& frame);
    // Idol `id` owned, and switched on when the play started (and now).
    static void own(int id);
};
