#pragma once
// The game's own command-line options, added to the engine's before the command line is read:
//   --scene NAME      start in one of FirstScene's screens instead of the main menu
//   --autoplay[=ACC]  the built-in player; ACC (0..1) is the chance of a right tap
//   --boards N        with --autoplay: stop after N completed boards
// The engine keeps the accepted values as text (LaunchOptions::extra); this reads them back.
#include <optional>
#include <string>

namespace rv {
struct LaunchOptions;
}

struct GameOptions {
    std::string scene;  // empty: the main menu
    bool autoplay = false;
    double autoplayAccuracy = 1.0;
    std::optional<int> boards;

    // Adds the options above to rv::CommandLine (again: replaces them).
    static void declare();
    // The game's options of a parsed (or hand-filled) command line.
    static GameOptions from(const rv::LaunchOptions& options);
    // Stores these options into `options` as the command line would (runs started in-process).
    void applyTo(rv::LaunchOptions& options) const;
};
