#pragma once
// Everything the command line can ask of a run, already checked: values are in range and the
// strings are non-empty where they are set. An unset option keeps the default written here.
#include <cstdint>
#include <optional>
#include <string>

namespace rv {

struct LaunchOptions {
    bool headless = false;
    std::optional<long> seed;           // --seed: srand48 argument instead of the time
    std::optional<int64_t> now;         // --now: calendar time, seconds since the epoch
    std::string writableDir;            // --writable-dir; empty: the default folder
    std::string assetsDir;              // --assets; empty: the built-in asset root
    std::string scene;                  // --scene: "game", "idols", "options", "credits"; empty: main menu
    std::string scriptPath;             // --script; "-" is stdin
    std::string tracePath;              // --trace; "-" is stdout
    std::optional<double> seconds;      // --seconds: stop after this much engine clock (> 0)
    bool autoplay = false;
    double autoplayAccuracy = 1.0;      // --autoplay=ACC, 0..1: probability of a right tap
    std::optional<int> boards;          // --boards (>= 1, only with --autoplay)
    std::optional<int> windowWidth;     // --window WxH, pixels
    std::optional<int> windowHeight;
    bool fullscreen = false;
    bool mute = false;
    bool help = false;
    bool version = false;
};

}  // namespace rv
