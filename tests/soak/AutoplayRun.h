#pragma once
// The whole game in this process, as the binary runs it headless (the real application loop,
// delegate, scenes and touch input), played by the AutoPlayer, optionally with a script of
// stray touches and life-cycle calls mixed in. One run per process: the engine's singletons
// keep what a run leaves behind.
//
// While it runs it watches the trace: every log line is kept, and after every "save" line the
// save file is read back at once and checked (it parses, it is a dictionary, it holds the gold
// and board count the game has in memory).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AutoPlayer.h"

namespace rv::test {

struct AutoplayRunConfig {
    double accuracy = 1.0;
    std::optional<int> boards;
    double seconds = 600;  // engine-clock bound, in case the player stalls
    long seed = 1;
    std::string script;       // script text (the ScriptParser's language); empty: none
    std::string writableDir;  // where the save file lives
    std::string scene;        // --scene: the screen after the logo page; empty: the main menu
    std::string traceCopy;    // when set, every trace line is also written to this file
};

struct AutoplayRunResult {
    int exitCode = -1;
    AutoPlayer::Summary summary;
    double endClock = 0;                // engine clock when the loop ended
    std::vector<std::string> logLines;  // "TAG MESSAGE"
    int saves = 0;
    std::vector<std::string> badSaves;       // what was wrong with a save, one entry per bad save
    std::map<int, int64_t> residentByBoard;  // resident bytes right after board N was completed
    std::map<int, int64_t> heapByBoard;      // live heap bytes then (sanitizer builds; else empty)
    int64_t residentAtEnd = 0;
    int playerTouches = 0;  // touch-began lines of the player's own touch id
    int otherTouches = 0;   // touch-began lines of every other id (the script)
    int sceneChanges = 0;
    std::map<std::string, int> scenes;                  // "scene NAME" lines by name
    std::map<std::string, int> events;                  // "event NAME" lines by name
    std::map<int, int> states;                          // "state N NAME" lines by N
    std::vector<std::pair<double, int>> stateTimeline;  // (clock, N) of every "state" line
    std::vector<double> playerTouchTimes;               // clock of every touch the player began
};

AutoplayRunResult runAutoplay(const AutoplayRunConfig& config);

// Resident set size of this process in bytes (from /proc/self/statm); 0 when unknown.
int64_t residentBytes();
// Bytes the program has allocated and not freed, as the address sanitizer's allocator counts
// them; -1 in a build without it.
int64_t liveHeapBytes();

}  // namespace rv::test
