#pragma once
// The single-tap lesson: one tile lights up and a hand taps it. Shown before the first board of
// a fresh save (the game scene decides when). See TapTutorial for the shared timeline.
#include "TapTutorial.h"

class TutorialSingleClick : public TapTutorial {
  public:
    // Autoreleased; null when initialisation fails.
    static TutorialSingleClick* create();

    // The hand, also the child with tag 148.
    rv::Sprite* getHand() const { return hand(0); }
    rv::Animation* getHandAnim() const { return handAnimation(0); }
    // The tile the hand taps (the type 2 tile at (2, 1)); null until the board is built.
    RV_Tile* getClickTile() const { return clickTile(0); }
    void setClickTile(RV_Tile* tile) { setClickTileAt(0, tile); }

  protected:
    friend class TapTutorial;
    TutorialSingleClick() : TapTutorial(kSingleClickLesson) {}
};
