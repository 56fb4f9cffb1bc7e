#pragma once
// The double-tap lesson: two tiles light up together and two hands tap them at the same moment,
// with both symbol sounds together. Shown before the first board with a double node. See
// TapTutorial for the shared timeline.
#include "TapTutorial.h"

class TutorialDoubleClick : public TapTutorial {
  public:
    // Autoreleased; null when initialisation fails.
    static TutorialDoubleClick* create();

    // The first hand, mirrored (tag 148), points at the first click tile; the second (tag 149)
    // at the second.
    rv::Sprite* getHand1() const { return hand(0); }
    rv::Sprite* getHand2() const { return hand(1); }
    rv::Animation* getHandAnim1() const { return handAnimation(0); }
    rv::Animation* getHandAnim2() const { return handAnimation(1); }
    // The type 2 tile at (2, 1) and the type 1 tile at (1, 0); null until the board is built.
    RV_Tile* getClickTile1() const { return clickTile(0); }
    void setClickTile1(RV_Tile* tile) { setClickTileAt(0, tile); }
    RV_Tile* getClickTile2() const { return clickTile(1); }
    void setClickTile2(RV_Tile* tile) { setClickTileAt(1, tile); }

  protected:
    friend class TapTutorial;
    TutorialDoubleClick() : TapTutorial(kDoubleClickLesson) {}
};
