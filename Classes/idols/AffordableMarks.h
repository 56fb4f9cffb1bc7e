#pragma once
// The idol room's hint of what the gold buys now: a small pulsing coin on the niche of every idol
// that is not owned, is for sale (not the Monkey) and costs no more than the gold in hand.
//
// The marks are drawn from the idols and the gold as they stand when refresh() is called; the
// room calls it on entry and whenever a purchase changes the gold or the idols owned.
//
// Ownership: an autoreleased node; the marks are its children, one per marked idol id (tag = id).
#include <array>

#include "engine/scene/Node.h"

class Idol;
class PlayerStats;

class AffordableMarks : public rv::Node {
  public:
    static AffordableMarks* create();

    void refresh(const std::array<Idol*, 10>& idols, const PlayerStats& stats);
    bool isMarked(int id) const { return getChildByTag(id) != nullptr; }

  private:
    AffordableMarks() = default;
};
