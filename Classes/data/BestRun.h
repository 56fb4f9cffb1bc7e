#pragma once
// The best run: the most boards cleared and the most gold earned in one play, each counted on its
// own (the gold may come from another play than the boards). Kept in the settings file beside
// the save (PlayerSettings), never in the save file. One instance, owned by the player stats
// (PlayerStats::bestRun()).
//
// A play has the best as it stood when the play began to beat: the game-over screen says "New
// best!" for a record this play beat, however often the records were kept during it. Main
// thread only.
#include <cstdint>
#include <string>

class PlayerSettings;

class BestRun {
  public:
    explicit BestRun(PlayerSettings& settings) : settings(settings) {}
    BestRun(const BestRun&) = delete;
    BestRun& operator=(const BestRun&) = delete;

    int32_t boards() const;
    int32_t gold() const;
    // Whether any play has cleared a board or earned gold yet.
    bool exists() const { return boards() > 0 || gold() > 0; }

    // A new play begins: from now on it has the best as it stands to beat.
    void playBegins();
    // The play's totals so far: a record they beat is kept, and the settings file written (only
    // then). False when a beaten record could not be written (logged by the file).
    bool record(int32_t playBoards, int32_t playGold);
    // Whether this play's totals beat the best it began with.
    bool boardsBeaten(int32_t playBoards) const { return playBoards > boardsToBeat; }
    bool goldBeaten(int32_t playGold) const { return playGold > goldToBeat; }

    // "12 boards, 340 gold", "1 board", "85 gold": the best in words (without the gold when
    // there is none, without the boards when none were cleared).
    std::string describe() const;

  private:
    PlayerSettings& settings;
    int32_t boardsToBeat = 0;
    int32_t goldToBeat = 0;
};
