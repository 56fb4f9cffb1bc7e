#pragma once
// The turn state machine of one board: the state the per-frame tick works by, the taps waiting
// to be judged and the double node's pair window (750 ms, or what the player chose in the
// options). Part of its GameLayer, which owns it and whose interface it serves
// (GameLayer::nextTile, setGameState, ... forward here).
//
// Whose turn it is lives in the player stats: the board passes it when it has shown the
// revealed steps and when the player has repeated them, a strike passes it back. The machine
// only reads it. Taps are only queued when they arrive; tick() judges one path node a frame
// against the board. Tap times are the layer's board clock, in whole milliseconds.
//
// Timed steps (the start delay, the hand-over to the game) run as actions on the layer, so that
// pausing the layer stops them; tutorials are added to the layer.
#include <cstdint>
#include <deque>

#include "GameLayer.h"

class TurnMachine {
  public:
    static constexpr float kStartDelay = 3.0f;
    static constexpr float kClearDelay = 0.5f;  // after the hand-over, before the marks go
    static constexpr float kShowDelay = 0.6f;   // after the marks, before the path shows
    static constexpr int kTutorialZ = 18;

    explicit TurnMachine(GameLayer& layer) : layer(layer) {}
    TurnMachine(const TurnMachine&) = delete;
    TurnMachine& operator=(const TurnMachine&) = delete;

    // The trace's name of a state ("AWAIT_TAP"); "IDLE" for a value the machine ignores.
    static const char* stateName(int state);

    int32_t state() const { return gameState; }
    // Traces "state N NAME" when the value changes.
    void setState(int state);
    // The board's first state: a tutorial that is due (and has something to teach on this
    // board), else STARTING.
    void chooseFirstState();
    // One frame of the machine.
    void tick();

    // While locked, arriving taps are ignored altogether.
    bool isInputLocked() const { return inputLocked; }
    void lockInput(bool locked) { inputLocked = locked; }
    // "TILE_SELECTED": the tile's press glow, and the tap queued with the board time. Ignored
    // while input is locked or the board is paused, and without a tile.
    void queueTap(RV_Tile* tile);
    const std::deque<GameLayer::TileClick>& queue() const { return clickQueue; }

    bool checkTile(RV_Tile* tile);
    void nextTile();
    bool isDblTapNode();
    // Hands the turn's timers to the game once the turn has passed to it; nothing during the
    // player's turn.
    void switchToAIPlayer();
    // "TUT_OVER": the path starts, the lesson goes.
    void tutorialOver();

  private:
    void tickStarting();
    void tickShowingPath();
    void tickAwaitTap();
    void tickAwaitFirstOfPair();
    void tickAwaitSecondOfPair();
    void tickTutorial(int state);
    void playTileSound(RV_Tile* tile);

    GameLayer& layer;
    std::deque<GameLayer::TileClick> clickQueue;  // oldest first
    int32_t gameState = GameLayer::STARTING;
    bool inputLocked = false;
};
