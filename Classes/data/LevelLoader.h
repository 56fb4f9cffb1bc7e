#pragma once
// The level table: every board layout of "rv_data.xml", grouped by difficulty, read once per
// process and kept until it ends. Boards keep a pointer to their LEVEL_DESC, so the table is
// never changed after loading.
#include <cstdint>
#include <string_view>
#include <vector>

class GameLevel;
class PlayerStats;

// One board layout. The grids are indexed [column][row]: 7 columns (0 left) by 8 rows (0 top).
// piece1..piece3 are consecutive on purpose: piece k (from 0) is read as (&piece1)[k].
struct LEVEL_DESC {
    int32_t tileGrid[7][8] = {};
    int32_t pieceGrid[7][8] = {};
    int32_t placed = 0;
    int32_t interactive = 0;
    int32_t doubletaps = 0;
    int32_t path = 0;
    int32_t perfecttreasures = 0;
    int32_t piece1 = 0;
    int32_t piece2 = 0;
    int32_t piece3 = 0;
};

class LevelLoader {
public:
    using Group = std::vector<LEVEL_DESC>;

    // The single loader; the first call reads "rv_data.xml" through the asset search paths and
    // fills the economy numbers into GameLayer::GetPlayerStats(). Never destroyed.
    static LevelLoader* Instance();

    // An empty table; tests and tools fill it with loadFromText.
    LevelLoader() = default;

    // Reads and parses "rv_data.xml" (called once, by Instance()).
    void init();

    // Parses a whole level data file, replacing the table and writing the file's difficulty count,
    // curve, idol prices and treasure values into `stats`. Levels that break a limit are left out,
    // one log line per level. Returns false when the file has no usable "RV_DATA" root (the table
    // is then empty and `stats` untouched).
    bool loadFromText(std::string_view xml, PlayerStats& stats);

    // One group per "DifficultyGroup" element, in file order (a group may be empty).
    const std::vector<Group>& getLevels() const { return levels; }

    // A layout of group `difficulty`, chosen by lrand48() % size; null for a difficulty outside
    // the table (negative included) or an empty group. The pointer stays valid for the life of
    // the loader.
    const LEVEL_DESC* ChooseLevelDesc(int difficulty) const;

    // A new board (GameLevel::create, then setLayout with ChooseLevelDesc's layout): autoreleased,
    // the caller adds it to its layer. Null when there is no layout for `difficulty`. Defined
    // with the board (GameLevel.cpp): the table knows boards only by this declaration.
    GameLevel* GetLevelByDifficulty(int difficulty);

private:
    std::vector<Group> levels;
};
