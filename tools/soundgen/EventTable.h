#pragma once
// Every event of the game's sound table (Classes/sound/SoundEvents.h), in its order, with the
// sound made for it and whether the master bank carries its data itself.
#include <functional>
#include <string>
#include <vector>

#include "SoundEvents.h"
#include "Synth.h"

namespace soundgen {

struct EventSpec {
    std::string path;
    bool loop;
    std::function<Buffer()> make;
    // What the first screen plays (the title music, the buttons' knock) stays in the master bank;
    // every other sound goes to the sample bank, which a browser page downloads after the first
    // screen.
    bool inMasterBank = false;
};

std::vector<EventSpec> eventTable();

}  // namespace soundgen
