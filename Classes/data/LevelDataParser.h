#pragma once
// Turns the text of a level data file into a level table and a list of problems, without touching
// any game state: the loader applies the result, the level checker prints it, the fuzz target
// throws bytes at it. Survives arbitrary input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "IdolCatalogue.h"
#include "LevelLoader.h"
#include "PlayerStats.h"

class LevelDataParser {
public:
    // One broken limit. `line` is the line of the element concerned (0 when unknown); `group` and
    // `level` count from 0 ("DifficultyGroup" position, "LEVEL" position within it) and are -1 for
    // problems of the whole file or of a whole group.
    struct Problem {
        int line = 0;
        int group = -1;
        int level = -1;
        std::string message;
    };

    struct Table {
        bool hasRoot = false;             // the text parsed and holds an "RV_DATA" element
        int numDiffLevels = 0;            // after repair: 1..number of groups, 0 when there are no groups
        std::vector<int> idolCosts;       // at most kIdolCount, in idol-id order
        std::vector<int> treasureValues;  // coin, perfect treasure, gem: at most 3
        std::vector<int> diffCurve;       // at most numDiffLevels - 1
        std::vector<LevelLoader::Group> groups;  // kept levels only ("placed" > 0, no broken limit)
        std::vector<Problem> problems;           // every broken limit, in document order
    };

    static constexpr int kColumns = 7;
    static constexpr int kRows = 8;
    static constexpr int kMaxCoinPieces = 3;
    // The largest treasure value whose payout under the Monkey's multiplier still fits an int32.
    static constexpr int kMaxTreasureValue = INT32_MAX / PlayerStats::kLargestMultiplier;

    static Table parse(std::string_view xml);

    // The level data's number lists: split at commas, empty pieces skipped, every other piece read
    // the way atoi reads it (so a piece of white space only is a 0). Values outside int32 saturate.
    static std::vector<int> numberList(std::string_view text);
    static int atoiPiece(std::string_view piece);
};
