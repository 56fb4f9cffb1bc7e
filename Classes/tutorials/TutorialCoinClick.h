#pragma once
// The coin-tap lesson: a coin on a tile is revealed and a hand taps it. Shown before the first
// board with coins; after it the game scene switches tutorials off. See TapTutorial for the
// shared timeline.
#include "TapTutorial.h"

class TutorialCoinClick : public TapTutorial {
  public:
    // Autoreleased; null when initialisation fails.
    static TutorialCoinClick* create();

    // The hand, also the child with tag 148.
    rv::Sprite* getHand() const { return hand(0); }
    rv::Animation* getHandAnim() const { return handAnimation(0); }
    // The coin tile at (2, 1) the hand taps; null until the board is built.
    RV_Tile* getClickTile() const { return clickTile(0); }
    void setClickTile(RV_Tile* tile) { setClickTileAt(0, tile); }

  protected:
    friend class TapTutorial;
    TutorialCoinClick() : TapTutorial(kCoinClickLesson) {}
};
