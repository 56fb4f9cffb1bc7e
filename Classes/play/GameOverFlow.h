#pragma once
// What follows the last strike: the new-idol notice when one is due, the game-over screen with
// its Replay and Home buttons, the Cat's one rescue per board, and the three ways out of a lost
// board: resetLevel() (same board, same play), restartGame() (a new play) and goToHomeScreen().
// Part of its GameLayer, which owns it and whose game-over methods forward here.
//
// Powers used up during a play clear an idol's `active`; every way out copies the flags saved
// when the play started back, so nothing used up in one play is lost for the next. Every end of
// a play (the game-over screen, Replay, Home) gives its totals to the best run first.
class GameLayer;

class GameOverFlow {
  public:
    static constexpr int kHippoStartLevel = 3;
    static constexpr int kOverlayZ = 14;
    static constexpr int kButtonsZ = 15;
    // Over the play's totals when they beat the best run the play began with.
    static constexpr const char* kNewBestWords = "New best!";

    explicit GameOverFlow(GameLayer& layer) : layer(layer) {}
    GameOverFlow(const GameOverFlow&) = delete;
    GameOverFlow& operator=(const GameOverFlow&) = delete;

    // "GAME_OVER": the notice of a newly affordable idol first (unless the Cat will rescue),
    // else the game-over screen.
    void start();
    // The backdrop and the vine, then the Cat's rescue or the buttons, the sound and the play's
    // totals beside the best run (which they are kept as when they beat it).
    void PushGameOverMenu();
    void resetLevel();
    void restartGame();
    void goToHomeScreen();

    // The Cat rescued this board already (a new board's layer starts without).
    bool isCatUsed() const { return catUsed; }

  private:
    void startCatRescue();
    void runCatLight();
    void finishCatRescue();
    void addGameOverButtons();
    void addGameOverSummary();
    static void restoreIdolsFromPlayStart();

    GameLayer& layer;
    bool catUsed = false;
};
