#pragma once
// The strikes left on the board, as three small stones in a row along the foot of the board
// counter's note: each counted strike cracks one, from the right. With the Elephant armed on
// the board a fourth mark stands at the right end, the Elephant's: its blow falls on it first,
// and it holds (it flashes and dims, as a spent idol does, but does not crack). The Cat's rescue
// gives the board back and the marks with it: whole again, the Elephant's too when the rescue
// re-arms it.
//
// The marks only show what they are told (show()); the game scene tells them what its board and
// the Elephant's record say. A change plays a short crack, hold or mend on the marks it touches;
// telling them the same again does nothing.
//
// Ownership: an autoreleased engine node; the marks are its children.
#include <vector>

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace rv {
class Sprite;
}

class StrikeMarks : public rv::Node {
  public:
    // The strikes a board takes; the last one ends the game.
    static constexpr int kMarks = 3;
    static constexpr float kMarkScale = 0.7f;
    static constexpr float kGap = 36.f;  // between mark centres
    // The tint of the Elephant's mark once it has held, the idols' switched-off grey.
    static constexpr unsigned char kHeldGrey = 95;

    static StrikeMarks* create();

    // `strikes` counted on the board (0 to kMarks; more shows as kMarks); `guarded` the Elephant
    // is armed on this board; `guardHeld` it has taken its blow.
    void show(int strikes, bool guarded, bool guardHeld);

    // What the marks show.
    int crackedMarks() const { return cracked; }
    bool showsGuard() const { return guarded; }
    bool guardHolding() const { return guarded && held; }
    // Mark i from the left (0..kMarks-1), and the Elephant's mark (null unless guarded).
    rv::Sprite* mark(int i) const;
    rv::Sprite* guardMark() const { return guarded ? guard : nullptr; }
    // The box the row takes in its parent's space, the Elephant's mark included as if shown.
    rv::Rect getRowBox() const;

  private:
    StrikeMarks() = default;
    bool initMarks();
    void place();
    static void crack(rv::Sprite* mark);
    static void mend(rv::Sprite* mark, const char* frame);
    static void hold(rv::Sprite* mark);

    std::vector<rv::Sprite*> marks;  // left to right
    rv::Sprite* guard = nullptr;
    int cracked = 0;
    bool guarded = false;
    bool held = false;
};
