#pragma once
// Everything the command line can ask of a run, already checked: values are in range and the
// strings are non-empty where they are set. An unset option keeps the default written here.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace rv {

struct LaunchOptions {
    bool headless = false;
    std::optional<long> seed;           // --seed: srand48 argument instead of the time
    std::optional<int64_t> now;         // --now: calendar time, seconds since the epoch
    std::string writableDir;            // --writable-dir; empty: the default folder
    std::string assetsDir;              // --assets; empty: found from the program's folder (AssetRoot)
    std::string scriptPath;             // --script; "-" is stdin
    std::string tracePath;              // --trace; "-" is stdout
    std::optional<double> seconds;      // --seconds: stop after this much engine clock (> 0)
    std::optional<int> windowWidth;     // --window WxH, pixels
    std::optional<int> windowHeight;
    bool fullscreen = false;
    bool mute = false;
    bool help = false;
    bool version = false;
    // The options the application added (CommandLine::addOption), by name: the value as given,
    // already accepted by the option's check; "" for a flag or an optional value left out.
    std::map<std::string, std::string> extra;

    bool has(const std::string& name) const { return extra.count(name) != 0; }
};

}  // namespace rv
