#pragma once
// Every event the game plays, by path, with the sound made for it and whether it loops. The
// paths are the game's contract with the banks, character for character.
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct EventSpec {
    std::string path;
    bool loop;
    std::function<Buffer()> make;
};

std::vector<EventSpec> eventTable();

}  // namespace soundgen
