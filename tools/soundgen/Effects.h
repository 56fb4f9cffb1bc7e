#pragma once
// The game's sound effects, one function each. Every function returns a finished one-shot:
// normalised, faded at the edges, at kRate.
#include "Synth.h"

namespace soundgen {

// The five tile chimes, `symbol` 1..5: a major pentatonic scale from C5, so a path is a melody.
Buffer symbolChime(int symbol);
Buffer blockRise();
Buffer coinAppear();
Buffer blockCrack();
Buffer userStrike();
Buffer elephantCall();
Buffer catCall();
Buffer gameOver();
Buffer acquireTreasure();
Buffer blackCoin();
Buffer treasureOption();
Buffer hudPositive();
Buffer hudNegative();
Buffer coinCount();
Buffer relicActivate();
Buffer swipe();
// A menu or HUD button pressed: a short, soft knock of stone on stone under a faint click.
Buffer buttonPress();

}  // namespace soundgen
