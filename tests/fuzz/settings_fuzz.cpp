// Fuzz target for loading the settings file: any bytes on disk as "settings.plist". A file that
// does not parse as a dictionary must be moved aside unchanged and the defaults used; whatever
// was loaded holds only values the settings may take, survives a save and a load, and saving it
// again writes the same bytes.
#include <unistd.h>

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

namespace {

// One folder for the whole run, on a memory file system when there is one; never freed, so the
// clean-up at exit can still name it.
const std::string& folder() {
    static const std::string* dir = [] {
        std::string pattern = std::filesystem::exists("/dev/shm") ? "/dev/shm/ruvanta-settingsfuzz-XXXXXX"
                                                                  : "/tmp/ruvanta-settingsfuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        auto* kept = new std::string(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return kept;
    }();
    return *dir;
}

std::string fields(const PlayerSettings& s) {
    return std::to_string(s.reducedMotion()) + ' ' + std::to_string(s.pairWindowMs()) + ' ' +
           std::to_string(s.vibration());
}

std::string readAll(const std::string& path) { return rv::FileUtils::getInstance()->getStringFromFile(path); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::setLogQuiet(true);
    rv::FileUtils* files = rv::FileUtils::getInstance();
    files->setWritablePath(folder() + "/");
    const std::string path = folder() + "/" + PlayerSettings::kFileName;
    const std::string bad = path + ".bad";
    std::error_code ec;
    std::filesystem::remove(bad, ec);
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    }
    const std::optional<rv::Value> parsed = rv::PlistReader::parse(reinterpret_cast<const char*>(data), size, "fuzz");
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
