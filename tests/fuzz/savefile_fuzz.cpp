// Fuzz target for loading the save file: any bytes on disk as "playerdata.plist". A file that
// does not parse as a dictionary must be moved aside unchanged (the player's data is never
// overwritten unseen) and replaced by a valid one; whatever was loaded must save and load back
// to the same stats, and saving that again must write the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"
#include "engine/files/PlistWriter.h"
#include "support/FuzzScratch.h"

namespace {

// The fields the save file carries, as the game reads them.
std::string savedFields(const PlayerStats& s) {
    std::string out = std::to_string(s.totalLevelsCompleted()) + ' ' +
                      std::to_string(s.numberOfCoinsCollected()) + ' ' + std::to_string(s.maxGoldEarned()) +
                      ' ' + std::to_string(s.musicVol()) + ' ' + std::to_string(s.sfxVol()) + ' ' +
                      std::to_string(s.numIdolsPurchased()) + ' ' + std::to_string(s.monkeyTimestamp()) +
                      ' ' + char('0' + s.tutorialsActive()) + char('0' + s.showSingleClickTutorial()) +
                      char('0' + s.showDoubleClickTutorial()) + char('0' + s.showCoinClickTutorial());
    for (const PlayerStats::IDOL& idol : s.idols)
        out += std::string(" ") + char('0' + idol.available) + char('0' + idol.active) +
               char('0' + idol.notified);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::setLogQuiet(true);
    const rv::test::FuzzInput in =
        rv::test::placeFuzzInput("savefuzz", PlayerStats::kSaveFileName, data, size);

    PlayerStats stats;
    stats.setClock([] { return int64_t(1700000000); });
    stats.LoadPlayerData();
    if (in.isDictionary == std::filesystem::exists(in.bad)) std::abort();
    if (!in.isDictionary && rv::test::readFile(in.bad) != in.bytes) std::abort();

    // The round trip below depends only on the dictionary just loaded, and most mutations load
    // one already seen (every input that does not parse loads the defaults): each is checked
    // once. It costs three times the load (three atomic saves, two more reads), which made this
    // target run a tenth as many inputs as the parsers' targets.
    static std::unordered_set<size_t> roundTripped;
    if (!roundTripped.insert(std::hash<std::string>{}(rv::PlistWriter::write(stats.getSaveData()))).second)
        return 0;

    // Whatever was loaded survives a save and a load; a bad file was already replaced by a
    // valid one.
    stats.UpdatePlayerData();
    const std::string saved = rv::test::readFile(in.path);
    const std::optional<rv::Value> again = rv::PlistReader::parse(saved.data(), saved.size(), "fuzz-saved");
    if (!again || again->getType() != rv::Value::Type::MAP) std::abort();
    PlayerStats reloaded;
    reloaded.setClock([] { return int64_t(1700000000); });
    reloaded.LoadPlayerData();
    if (std::filesystem::exists(in.bad) != !in.isDictionary) std::abort();
    if (savedFields(reloaded) != savedFields(stats)) std::abort();
    // And saving what was loaded changes nothing: the file is a fixed point.
    reloaded.UpdatePlayerData();
    if (rv::test::readFile(in.path) != saved) std::abort();
    return 0;
}
