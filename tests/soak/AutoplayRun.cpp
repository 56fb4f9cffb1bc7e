/*
 * Plays one headless game run and gathers what its trace shows into a single result. runAutoplay
 * installs a trace callback, runs an AutoplayApp inside an inner block, then closes the trace.
 * During the run two sources fill the same AutoplayRunResult: the callback sorts trace lines into
 * lists and counters, sending each save to checkSave, and the app's board listener samples memory
 * per board. The exit code, engine clock and player summary are taken after the loop ends but
 * before the app is destroyed.
 */
#include "AutoplayRun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "AppDelegate.h"
#include "GameOptions.h"
#include "GameLayer.h"
#include "PlayerStats.h"
#include "engine/base/Trace.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"

// The sanitizer runtime's own count; declared here since not every compiler ships its header.
#if defined(__SANITIZE_ADDRESS__)
#define RV_HAVE_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested instead of joined with && because a preprocessor lacking __has_feature cannot
// parse the call, even where its value would not matter.
#define RV_HAVE_ASAN_ALLOCATOR 1
#endif
#endif
#ifdef RV_HAVE_ASAN_ALLOCATOR
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace rv::test {
namespace {

// The game's own delegate with the player started right after launch, as --autoplay does.
class AutoplayApp : public AppDelegate {
  public:
    explicit AutoplayApp(AutoplayRunResult& result) : _result(result) {}
    // The board listener captures this, so the player goes while _result and the rest of this
    // object still exist, not later in the base destructor.
    ~AutoplayApp() override { autoPlayer.reset(); }

    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        // Examined only after the base launch has succeeded; with no player there is no listener,
        // and both per-board maps stay empty.
        if (autoPlayer)
            autoPlayer->setBoardListener([this](int boards) {
                _result.residentByBoard[boards] = residentBytes();
                if (const int64_t heap = liveHeapBytes(); heap >= 0) _result.heapByBoard[boards] = heap;
            });
        return true;
    }

  private:
    AutoplayRunResult& _result;
};

// Compares the file with the live PlayerStats and returns the first problem found, or an empty
// string when everything matches.
std::string checkSave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open " + path;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Value> root = PlistReader::parse(text.data(), text.size(), path);
    if (!root || root->getType() != Value::Type::MAP)
        return "does not parse as a dictionary (" + std::to_string(text.size()) + " bytes)";
    const ValueMap& map = root->asValueMap();
    const PlayerStats* stats = GameLayer::GetPlayerStats();
    // Runs before the at() calls below, which would throw on a missing key instead of giving a
    // readable reason.
    for (const char* key :
         {"numberOfCoinsCollected", "totalLevelsCompleted", "musicVol", "idol0", "idol9_notified"})
        if (!map.contains(key)) return std::string("no key ") + key;
    // From a board's completion to the next board the file is ahead by that board and its chest.
    const int gold = stats->numberOfCoinsCollected() + stats->goldRecordedAhead();
    const int boards = stats->totalLevelsCompleted() + stats->boardsRecordedAhead();
    // With 100 gold in the stats and 25 recorded ahead, the file must hold exactly 125.
    if (map.at("numberOfCoinsCollected").asInt() != gold)
        return "gold " + map.at("numberOfCoinsCollected").asString() + ", the game has " + std::to_string(gold);
    if (map.at("totalLevelsCompleted").asInt() != boards)
        return "boards " + map.at("totalLevelsCompleted").asString() + ", the game has " + std::to_string(boards);
    return "";
}

}  // namespace

int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // The second field of statm counts pages, so 5000 resident pages of 4096 bytes give 20480000.
    return int64_t(resident) * int64_t(sysconf(_SC_PAGESIZE));
}

int64_t liveHeapBytes() {
#ifdef RV_HAVE_ASAN_ALLOCATOR
    return int64_t(__sanitizer_get_current_allocated_bytes());
#else
    return -1;
#endif
}

AutoplayRunResult runAutoplay(const AutoplayRunConfig& config) {
    AutoplayRunResult result;
    // No sound card needed: SDL's silent driver unless the caller chose one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string scriptPath;
    if (!config.script.empty()) {
        scriptPath = config.writableDir + "/chaos.script";
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the app is given its path.
        std::ofstream(scriptPath) << config.script;
    }
    const std::string savePath = config.writableDir + "/" + PlayerStats::kSaveFileName;

    std::ofstream traceCopy;
    if (!config.traceCopy.empty()) traceCopy.open(config.traceCopy);
    // Captures locals by reference, so the trace has to be closed before this function returns.
    Trace::openCallback([&](const std::string& line) {
        if (traceCopy.is_open()) traceCopy << line << '\n';
        // "T KIND DETAIL"
        const size_t space = line.find(' ');
        if (space == std::string::npos) return;
        // A view into line, valid only during this call; what is kept gets copied into strings. It
        // runs to the terminating null, which lets atoi read straight from its data.
        const std::string_view rest(line.c_str() + space + 1);
        if (rest.rfind("log ", 0) == 0) {
            result.logLines.emplace_back(rest.substr(4));
        } else if (rest == "save") {
            ++result.saves;
            std::string why = checkSave(savePath);
            if (!why.empty()) result.badSaves.push_back(line + ": " + why);
        } else if (rest.rfind("touch began ", 0) == 0) {
            const int id = std::atoi(rest.data() + 12);
            (id == AutoPlayer::kTouchId ? result.playerTouches : result.otherTouches) += 1;
            // atof stops at the first space, so "12.500 touch began 3" yields the clock 12.5.
            if (id == AutoPlayer::kTouchId) result.playerTouchTimes.push_back(std::atof(line.c_str()));
        } else if (rest.rfind("event ", 0) == 0) {
            ++result.events[std::string(rest.substr(6))];
        } else if (rest.rfind("state ", 0) == 0) {
            ++result.states[std::atoi(rest.data() + 6)];
            result.stateTimeline.emplace_back(std::atof(line.c_str()), std::atoi(rest.data() + 6));
        } else if (rest.rfind("scene ", 0) == 0) {
            ++result.sceneChanges;
            ++result.scenes[std::string(rest.substr(6))];
        }
    });

    {
        AutoplayApp app(result);
        LaunchOptions o;
        o.headless = true;
        o.mute = true;
        o.assetsDir = RUVANTA_DEFAULT_ASSETS;  // the test program does not sit beside the build's assets
        o.seed = config.seed;
        o.now = 1700000000;
        o.writableDir = config.writableDir;
        o.scriptPath = scriptPath;
        o.seconds = config.seconds;
        GameOptions game;
        game.scene = config.scene;
        game.autoplay = true;
        game.autoplayAccuracy = config.accuracy;
        game.boards = config.boards;
        game.applyTo(o);
        app.setLaunchOptions(o);
        result.exitCode = app.run();
        result.endClock = Director::getInstance()->getTotalTime();
        // Must be read inside this block, since the app's destructor resets the player.
        if (app.getAutoPlayer()) result.summary = app.getAutoPlayer()->summary();
        result.residentAtEnd = residentBytes();
    }
    // Comes after the app's destruction, so lines traced during teardown still reach the callback.
    Trace::close();
    return result;
}

}  // namespace rv::test
