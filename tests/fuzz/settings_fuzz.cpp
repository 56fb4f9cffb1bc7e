// Fuzz target for loading the settings file: any bytes on disk as "settings.plist". A file that
// does not parse as a dictionary must be moved aside unchanged and the defaults used; whatever
// was loaded holds only values the settings may take (no negative best run), survives a save and
// a load, and saving it again writes the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "PlayerSettings.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"
#include "support/FuzzScratch.h"

namespace {

std::string fields(const PlayerSettings& s) {
    return std::to_string(s.reducedMotion()) + ' ' + std::to_string(s.pairWindowMs()) + ' ' +
           std::to_string(s.vibration()) + ' ' + std::to_string(s.bestBoards()) + ' ' +
           std::to_string(s.bestGold());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::setLogQuiet(true);
    const rv::test::FuzzInput in =
        rv::test::placeFuzzInput("settingsfuzz", PlayerSettings::kFileName, data, size);

    PlayerSettings settings;
    settings.load();
    if (in.isDictionary == std::filesystem::exists(in.bad)) std::abort();
    if (!in.isDictionary && rv::test::readFile(in.bad) != in.bytes) std::abort();
    const auto& choices = PlayerSettings::pairWindowChoices();
    if (std::find(choices.begin(), choices.end(), settings.pairWindowMs()) == choices.end()) std::abort();
    if (settings.bestBoards() < 0 || settings.bestGold() < 0) std::abort();

    if (!settings.save()) std::abort();
    const std::string saved = rv::test::readFile(in.path);
    PlayerSettings reloaded;
    reloaded.load();
    if (fields(reloaded) != fields(settings)) std::abort();
    if (!reloaded.save() || rv::test::readFile(in.path) != saved) std::abort();
    return 0;
}
