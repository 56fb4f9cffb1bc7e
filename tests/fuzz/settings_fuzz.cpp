// Fuzz target for loading the settings file: any bytes on disk as "settings.plist". A file that
// does not parse as a dictionary must be moved aside unchanged and the defaults used; whatever
// was loaded holds only values the settings may take, survives a save and a load, and saving it
// again writes the same bytes.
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
           std::to_string(s.vibration());
}

std::string readAll(const std::string& path) { return rv::FileUtils::getInstance()->getStringFromFile(path); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::setLogQuiet(true);
    rv::FileUtils* files = rv::FileUtils::getInstance();
    files->setWritablePath(rv::test::fuzzScratch("settingsfuzz") + "/");
    const std::string path = rv::test::fuzzScratch("settingsfuzz") + "/" + PlayerSettings::kFileName;
    const std::string bad = path + ".bad";
    std::error_code ec;
    std::filesystem::remove(bad, ec);
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    }
    const std::optional<rv::Value> parsed =
        rv::PlistReader::parse(reinterpret_cast<const char*>(data), size, "fuzz");
    const bool isDictionary = parsed && parsed->getType() == rv::Value::Type::MAP;

    PlayerSettings settings;
    settings.load();
    if (isDictionary == std::filesystem::exists(bad)) std::abort();
    if (!isDictionary && readAll(bad) != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    const auto& choices = PlayerSettings::pairWindowChoices();
    if (std::find(choices.begin(), choices.end(), settings.pairWindowMs()) == choices.end()) std::abort();

    if (!settings.save()) std::abort();
    const std::string saved = readAll(path);
    PlayerSettings reloaded;
    reloaded.load();
    if (fields(reloaded) != fields(settings)) std::abort();
    if (!reloaded.save() || readAll(path) != saved) std::abort();
    return 0;
}
