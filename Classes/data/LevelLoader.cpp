/*
 * Fills the level table and the player's economy numbers from the level data text, then hands out
 * random layouts from that table. The first Instance() call runs init(), which finds the file and
 * passes its text to loadFromText(). There the parser's problems are logged before its result goes
 * into the stats and the table.
 */
#include "LevelLoader.h"

#include <cstdlib>
#include <string>

#include "LevelDataParser.h"
#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {
constexpr const char* kTag = "LevelLoader";
constexpr const char* kFileName = "rv_data.xml";

// One line per file-wide problem and one per rejected level, however many limits it breaks.
void logProblems(const std::vector<LevelDataParser::Problem>& problems) {
    for (size_t i = 0; i < problems.size();) {
        const LevelDataParser::Problem& p = problems[i];
        std::string line = std::string(kFileName) + ":" + std::to_string(p.line) + ": ";
        if (p.group >= 0) line += "group " + std::to_string(p.group) + " ";
        if (p.level >= 0)
            line += "level " + std::to_string(p.level) + " left out: ";
        else if (p.group >= 0)
            line += ": ";
        line += p.message;
        size_t j = i + 1;
        if (p.level >= 0) {
            // Joins neighbours only, so it relies on the parser's document order: two limits
            // broken by level 4 of group 1 give one line.
            for (; j < problems.size() && problems[j].group == p.group && problems[j].level == p.level; ++j)
                line += "; " + problems[j].message;
        }
        rv::logE(kTag, line);
        i = j;
    }
}
}  // namespace

LevelLoader* LevelLoader::Instance() {
    static LevelLoader* instance = [] {
        auto* loader = new LevelLoader();  // lives until the process ends; boards point into it
        loader->init();
        return loader;
    }();
    return instance;
}

void LevelLoader::init() {
    rv::FileUtils* files = rv::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kFileName);
    // The table then stays empty, ChooseLevelDesc() returns null, and later Instance() calls do
    // not try again.
    if (path.empty()) {
        rv::logE(kTag, std::string("no level data: ") + kFileName + " not found");
        return;
    }
    loadFromText(files->getStringFromFile(path), *PlayerStatsAccess::GetPlayerStats());
}

bool LevelLoader::loadFromText(std::string_view xml, PlayerStats& stats) {
    LevelDataParser::Table table = LevelDataParser::parse(xml);
    logProblems(table.problems);
    // Cleared ahead of the root check so a failed load keeps no old layouts; pointers into the old
    // table end here.
    levels.clear();
    if (!table.hasRoot) return false;

    // Must precede the curve entries: the first call creates the curve and later calls keep its
    // size. After a file with 3 groups (2 entries), one with 5 can set only those 2.
    if (table.numDiffLevels > 0) stats.SetNnumDiffLevels(table.numDiffLevels);
    for (size_t k = 0; k < table.idolCosts.size(); ++k) stats.idols[k].cost = table.idolCosts[k];
    if (table.treasureValues.size() > 0) stats.coinValue(table.treasureValues[0]);
    if (table.treasureValues.size() > 1) stats.perfectTreasureValue(table.treasureValues[1]);
    if (table.treasureValues.size() > 2) stats.gemValue(table.treasureValues[2]);
    for (size_t k = 0; k < table.diffCurve.size() && k < stats.diffCurve().size(); ++k)
        stats.SetDiffCureAtIdx(int(k), table.diffCurve[k]);

    levels = std::move(table.groups);
    return true;
}

const LEVEL_DESC* LevelLoader::ChooseLevelDesc(int difficulty) const {
    // Taken as unsigned, a negative difficulty is past every table.
    if (unsigned(difficulty) >= levels.size()) return nullptr;
    const Group& group = levels[size_t(difficulty)];
    // Also keeps the modulo below from dividing by zero.
    if (group.empty()) return nullptr;
    return &group[size_t(lrand48() % long(group.size()))];
}
