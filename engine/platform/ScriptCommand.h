#pragma once
// One parsed line of an automation script. Times are engine-clock seconds; points are design
// points (origin bottom left).
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace rv {

struct ScriptCommand {
    enum class Kind {
        Wait, At, Tap, Down, Move, Up, Cancel, TapCell, Key, Pad, Background, Foreground, Screenshot, Dump, Quit
    };

    Kind kind = Kind::Quit;
    int line = 0;                // 1-based line in the script, for messages
    double seconds = 0;          // Wait: duration; At: clock reading
    int id = 0;                  // Down / Move / Up / Cancel: the script's touch id
    std::vector<Vec2> points;    // Tap: one or more; Down / Move / Up: exactly one
    int col = 0, row = 0;        // TapCell
    std::string path;            // Screenshot / Dump
    std::string name;            // Key: SDL's key name; Pad: SDL's game-controller button name
};

}  // namespace rv
