#pragma once
// The counter strip at the top of the screen: the player's gold on the left note and the number
// of the current board on the right one. It knows nothing of the player stats; its owner pushes
// the numbers in. The window slides down into view (0.75 s) as soon as it is made.
//
// Ownership: an autoreleased engine layer; the labels and notes are its children and live as
// long as it does.
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class InfoWindow : public rv::Layer {
  public:
    static InfoWindow* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shows `value` on the gold note at once.
    void setCoinValue(int value);
    int getCoinNum() const { return coinNum; }
    // Shows a new gold total: a rise of 1 to 9 counts up one coin per 0.3 s with a pulse of the
    // label; anything else (no change, a fall, a rise of 10 or more) jumps straight there.
    void setCoinNum(int target);
    // `levelIndex` is the 0-based number of boards already completed; the note shows it 1-based.
    void updateLevelCounter(int levelIndex);
    void ShowLevels(bool show);
    // On-screen width of the gold note, scale included (the idol room aims its coins with it).
    float getCoinPageWidth();

    static constexpr int kCoinNoteTag = 1234;

  private:
    int coinNum = 0;
    rv::Label* coinLabel = nullptr;
    rv::Label* levelLabel = nullptr;
    bool showLevels = true;
    rv::Sprite* stageNotepad = nullptr;
};
