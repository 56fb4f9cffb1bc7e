#pragma once
// Every event the game plays, by path, with the sound made for it, whether it loops, and whether
// the master bank carries its data itself. The paths are the game's contract with the banks,
// character for character.
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct EventSpec {
    std::string path;
    bool loop;
    std::function<Buffer()> make;
    // What the first screen plays (the title music) stays in the master bank; every other sound
    // goes to the sample bank, which a browser page downloads after the first screen.
    bool inMasterBank = false;
};

std::vector<EventSpec> eventTable();

}  // namespace soundgen
