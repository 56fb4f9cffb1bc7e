#pragma once
// The two music loops. Each is an exact whole number of bars and is rendered with its tail folded
// back onto its start, so it loops with no gap and no click.
#include "Synth.h"

namespace soundgen {

Buffer mainTitleLoop();  // 96 bpm, 12 bars in A minor: 30 s
Buffer levelLoop();      // 120 bpm, 16 bars in D minor: 32 s

}  // namespace soundgen
