#pragma once
// Every event of the game's sound table (Classes/sound/SoundEvents.h), in its order, with the
// sound made for it.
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
};

std::vector<EventSpec> eventTable();

}  // namespace soundgen
