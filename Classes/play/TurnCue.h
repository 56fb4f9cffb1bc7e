#pragma once
// The small plaque under the chest that says whose turn it is: "Watch" while the game shows the
// path, "Your turn" while it waits for the player's taps. It follows the player stats' turn on
// the very frame the turn passes (it watches the turn while it is in the scene), and says
// "Watch" as well while the Eagle replays the path inside the player's turn, since the player
// then watches too.
//
// The game scene hides it when the play on the board is over (the chest, the game-over screen)
// and shows it again when the Cat's rescue gives the board back. What it shows is traced: "cue
// watch" or "cue turn" each time the word on screen changes, and when it appears again.
//
// Ownership: an autoreleased engine node; the plaque and the word are its children.
#include "engine/scene/Node.h"

namespace rv {
class Label;
class Sprite;
}  // namespace rv

class TurnCue : public rv::Node {
  public:
    static constexpr const char* kWatchWord = "Watch";
    static constexpr const char* kTurnWord = "Your turn";

    // Null when the plaque's frames or the font are missing.
    static TurnCue* create();

    void onEnter() override;
    void onExit() override;

    // Whose turn it is; the cue takes it from the player stats by itself while in the scene.
    void setPlayerTurn(bool playerTurn);
    // The Eagle's replay of the path, during which the cue says "Watch".
    void setReplaying(bool replaying);
    // Shown while the board is being played.
    void setShown(bool shown);

    bool isShown() const { return shown; }
    // What it says now: true for "Your turn".
    bool saysPlayerTurn() const { return playerTurn && !replaying; }
    rv::Label* getWord() const { return word; }
    // The plaque's size at full scale, centred on the cue's position.
    rv::Size getPlaqueSize() const;
    // Smaller than full size where a board leaves no room for it; the cue's scale.
    void setBaseScale(float scale);
    float getBaseScale() const { return baseScale; }

  private:
    TurnCue() = default;
    bool initCue();
    void refresh();

    rv::Sprite* watchPlaque = nullptr;
    rv::Sprite* turnPlaque = nullptr;
    rv::Label* word = nullptr;
    bool playerTurn = false;
    bool replaying = false;
    bool shown = true;
    float baseScale = 1.f;
    // What the trace last said while shown: -1 nothing (hidden), 0 watch, 1 turn.
    int traced = -1;
};
