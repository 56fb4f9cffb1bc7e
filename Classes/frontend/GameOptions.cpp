/*
 * Declares the game's command-line options and converts them between text and typed fields.
 * declare registers each one with a validator, from reads the accepted text out of
 * LaunchOptions::extra, and applyTo writes the fields back under the same keys. The parse helpers
 * are shared by the validators and from, so both read a value the same way.
 */
#include "GameOptions.h"

#include <climits>
#include <cstdio>

#include "FirstScene.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/LaunchOptions.h"

namespace {

using rv::CommandLine;

// The options' names: on the command line and as keys of LaunchOptions::extra.
constexpr const char* kScene = "scene";
constexpr const char* kAutoplay = "autoplay";
constexpr const char* kBoards = "boards";

// Both ends count: 0 and 1 pass, 1.5 fails, and so does NaN, since its comparisons are false.
bool parseAccuracy(const std::string& v, double& out) {
    return CommandLine::parseReal(v, out) && out >= 0 && out <= 1;
}

// The upper bound makes the narrowing to int lossless. `out` is left untouched when the text is
// refused.
bool parseBoards(const std::string& v, int& out) {
    long long n;
    if (!CommandLine::parseInteger(v, 1, INT32_MAX, n)) return false;
    out = int(n);
    return true;
}

std::string sceneList() {
    std::string out;
    for (const std::string& name : FirstScene::names()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

void GameOptions::declare() {
    CommandLine::addOption({kScene, CommandLine::Arg::Required, "NAME",
                            "start in " + sceneList() + " instead of the main menu",
                            [](const std::string& v) {
                                // A validator answers with an empty string to accept the value,
                                // otherwise with the message to show.
                                for (const std::string& name : FirstScene::names())
                                    if (v == name) return std::string();
                                return "must be one of " + sceneList();
                            },
                            ""});
    CommandLine::addOption({kAutoplay, CommandLine::Arg::Optional, "ACC",
                            "built-in player; ACC (0..1, default 1) is the chance of a right tap",
                            [](const std::string& v) {
                                double a;
                                // Empty text is the bare --autoplay, so it passes without being
                                // parsed.
                                if (v.empty() || parseAccuracy(v, a)) return std::string();
                                return std::string("must be a number from 0 to 1");
                            },
                            ""});
    CommandLine::addOption({kBoards, CommandLine::Arg::Required, "N", "with --autoplay: stop after N completed boards",
                            [](const std::string& v) {
                                int n;
                                return parseBoards(v, n) ? std::string() : std::string("must be a whole number >= 1");
                            },
                            kAutoplay});
}

GameOptions GameOptions::from(const rv::LaunchOptions& options) {
    GameOptions game;
    if (auto it = options.extra.find(kScene); it != options.extra.end()) game.scene = it->second;
    if (auto it = options.extra.find(kAutoplay); it != options.extra.end()) {
        // The key's presence alone turns autoplay on; empty text leaves the accuracy at its
        // default of 1.0.
        game.autoplay = true;
        if (!it->second.empty()) parseAccuracy(it->second, game.autoplayAccuracy);
    }
    int boards;
    // `boards` has no value until parseBoards succeeds, so the order of these tests matters.
    if (auto it = options.extra.find(kBoards); it != options.extra.end() && parseBoards(it->second, boards))
        game.boards = boards;
    return game;
}

void GameOptions::applyTo(rv::LaunchOptions& options) const {
    // Clearing all three first keeps an old value from surviving when the field here is unset,
    // such as a board limit from an earlier run.
    options.extra.erase(kScene);
    options.extra.erase(kAutoplay);
    options.extra.erase(kBoards);
    if (!scene.empty()) options.extra[kScene] = scene;
    if (autoplay) {
        // %.17g reads back as the same double.
        char text[32];
        // 17 significant digits with sign, point and exponent take at most 24 characters, so 32 is
        // enough. An accuracy of 0.1 is stored as 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", autoplayAccuracy);
        options.extra[kAutoplay] = text;
    }
    if (boards) options.extra[kBoards] = std::to_string(*boards);
}
