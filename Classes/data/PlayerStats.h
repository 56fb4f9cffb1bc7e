#pragma once
// Everything about the player that outlives a scene: gold, counters, volumes, tutorial switches,
// the ten idol records, the difficulty curve and treasure values from the level data, and the
// daily Monkey draw. One instance, reached through GameLayer::GetPlayerStats(); it also owns the
// save file "playerdata.plist" in the writable directory.
//
// Setters store values unchanged. Volumes are whole percentages 0..100; times are seconds since
// the epoch. Single-threaded: main thread only.
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BestRun.h"
#include "IdolCatalogue.h"
#include "PlayerSettings.h"
#include "engine/base/Value.h"

namespace rv {
class JsonWriter;
}

class PlayerStats {
public:
    struct IDOL {
        bool active = false;             // the power is on now
        bool available = false;          // owned (bought, or the Monkey found today)
        bool activeAtPlayStart = false;  // `active` as it was when the play started; not saved by itself
        bool notified = false;           // the new-idol notice was shown
        int32_t cost = 150;              // price in gold, from the level data
    };
    // The idol ids of the catalogue, which index `idols`, also under this class's name: code
    // that asks about a power reads idols[PlayerStats::kCat].
    using enum IdolId;
    static constexpr const char* kSaveFileName = "playerdata.plist";

    PlayerStats();
    PlayerStats(const PlayerStats&) = delete;
    PlayerStats& operator=(const PlayerStats&) = delete;

    int currentDifficultyLevel() const { return _currentDifficultyLevel; }
    void currentDifficultyLevel(int v) { _currentDifficultyLevel = v; }
    int totalLevelsCompleted() const { return _totalLevelsCompleted; }
    void totalLevelsCompleted(int v) { _totalLevelsCompleted = v; }
    int numberOfCoinsCollected() const { return _numberOfCoinsCollected; }
    void numberOfCoinsCollected(int v) { _numberOfCoinsCollected = v; }
    int levelsCompletedThisPlay() const { return _levelsCompletedThisPlay; }
    void levelsCompletedThisPlay(int v) { _levelsCompletedThisPlay = v; }
    // Gold paid out since the play began (chests and coin pieces); not saved, like the board count.
    int goldEarnedThisPlay() const { return _goldEarnedThisPlay; }
    void goldEarnedThisPlay(int v) { _goldEarnedThisPlay = v; }
    int maxGoldEarned() const { return _maxGoldEarned; }
    void maxGoldEarned(int v) { _maxGoldEarned = v; }
    int musicVol() const { return _musicVol; }
    void musicVol(int v) { _musicVol = v; }
    int sfxVol() const { return _sfxVol; }
    void sfxVol(int v) { _sfxVol = v; }
    int numIdolsPurchased() const { return _numIdolsPurchased; }
    void numIdolsPurchased(int v) { _numIdolsPurchased = v; }
    // Gold paid by a chest or a coin: added to the gold and to the lifetime earnings. These and
    // the board counts stop at the largest int32 instead of wrapping, so a save near the limit
    // never turns into negative gold.
    void earnGold(int amount);
    // One more board completed: the lifetime count and this play's count, saturating. Settles
    // a board recorded ahead (recordCompletedBoard).
    void countCompletedBoard();
    // The moment a board's path is complete, while its chest still plays: saves at once as if
    // the board were counted and `chestGold` paid, so quitting or a kill during the celebration
    // keeps them, while memory and the counters on screen move only when the player sees it
    // (earnChestGold at the credit, countCompletedBoard at the next board). A reload meanwhile
    // reads the file less what it holds ahead.
    void recordCompletedBoard(int chestGold);
    // The chest's gold, paid as earnGold does; the recorded gold is then in memory.
    void earnChestGold(int amount);
    // A board recorded ahead and not yet settled (its scene torn down mid-celebration) is
    // counted and paid now, as the file already has it.
    void settleRecordedBoard();
    // What the save holds ahead of memory meanwhile: the board (0 or 1) and the unpaid gold.
    int boardsRecordedAhead() const { return _boardRecordedAhead ? 1 : 0; }
    int goldRecordedAhead() const { return _goldRecordedAhead; }
    // Whose turn it is: the player's (true) or the game's. Every change goes through the setter:
    // the board passes the turn when it has shown the revealed steps and when the player has
    // repeated them, a wrong tap passes it back, and leaving or resetting a board gives it to
    // the game.
    bool isPlayerTurn() const { return _playerTurn; }
    void isPlayerTurn(bool v);
    void passTurn() { isPlayerTurn(!_playerTurn); }
    // Told of every change of whose turn it is, right after it, on the frame it happens (a
    // setter call that changes nothing is not a change). One watcher at a time, known by its
    // owner: a later one replaces it, and clearTurnWatcher only drops the owner's own, so the
    // board that comes in through a transition keeps its watcher when the old board leaves.
    using TurnWatcher = std::function<void(bool playerTurn)>;
    void setTurnWatcher(const void* owner, TurnWatcher watcher);
    void clearTurnWatcher(const void* owner);
    bool newIdolWasShown() const { return _newIdolShown; }
    void newIdolWasShown(bool v) { _newIdolShown = v; }
    bool tutorialsActive() const { return _tutorialsActive; }
    void tutorialsActive(bool v) { _tutorialsActive = v; }
    bool showSingleClickTutorial() const { return _showSingleClickTutorial; }
    void showSingleClickTutorial(bool v) { _showSingleClickTutorial = v; }
    bool showDoubleClickTutorial() const { return _showDoubleClickTutorial; }
    void showDoubleClickTutorial(bool v) { _showDoubleClickTutorial = v; }
    bool showCoinClickTutorial() const { return _showCoinClickTutorial; }
    void showCoinClickTutorial(bool v) { _showCoinClickTutorial = v; }

    // Treasure values: the setters store the base value, the getters return base x multiplier
    // (5 with the Monkey active, else 2 with the Wolf active, else 1; they never stack).
    static constexpr int kMonkeyMultiplier = 5, kWolfMultiplier = 2;
    static constexpr int kLargestMultiplier = kMonkeyMultiplier;
    int coinValue() const;
    void coinValue(int base) { _coinValueBase = base; }
    int perfectTreasureValue() const;
    void perfectTreasureValue(int base) { _perfectTreasureValueBase = base; }
    int gemValue() const;
    void gemValue(int base) { _gemValueBase = base; }

    // Difficulty table, written by the level loader. SetNnumDiffLevels creates the curve with
    // n - 1 entries the first time only; SetDiffCureAtIdx ignores (and logs) an index outside it.
    int numDiffLevels() const { return _numDiffLevels; }
    void SetNnumDiffLevels(int n);
    void SetDiffCureAtIdx(int idx, int value);
    // The curve entries (empty before SetNnumDiffLevels).
    const std::vector<int32_t>& diffCurve() const;

    // Advances currentDifficultyLevel by at most one step along the curve (Hippo: the count is
    // offset by curve entry 2). Never moves past the last level.
    void UpdatedDiffLevel();

    // Today's Monkey board (1-based within a play). A new day redraws it and takes the Monkey away.
    int getMonkeyLevel();
    int64_t monkeyTimestamp() const { return _monkeyTimestamp; }

    // Whether an idol dearer than the last one reported has become affordable (and not yet
    // notified): marks it notified. The cheapest idol is never reported. The position reached is
    // kept for the whole process, shared by every instance.
    bool isNewIdolAvailable();
    // Whether any idol but the cheapest is affordable and not owned. No side effects.
    bool isAnyIdolAvailable() const;
    static bool sortLT(IDOL* a, IDOL* b) { return a->cost < b->cost; }

    // Reads writable path + "playerdata.plist". The first load of the process takes the file as
    // it is, its numbers brought inside what they can mean (a volume of 1000000 reads as 100,
    // negative gold as 0); a missing file gives the initial values, as a first save would write
    // them. A file that does not parse, or anything else by that name (a folder), is moved
    // aside under a name of its own ("playerdata.plist.bad", then ".bad.1", ...) and replaced by a
    // file of the progress in memory: the initial values on the first load. When it cannot be
    // moved aside it is left alone, the game plays on in memory, and saves stay off until the
    // file is gone or has been moved aside.
    // A later load (the return to the foreground) never puts less in memory than was there: when
    // the file is missing, unreadable, or older than memory because the last save failed, the
    // progress in memory is kept and written again. A spent power stays spent: an idol whose
    // saved "_active" is what this process would write keeps its in-play `active` flag.
    // Leftovers of writes cut off by a kill are removed only while this process holds the save
    // folder's lock (FileUtils::lockWritablePath), when no other game can be writing.
    // Traces "load".
    void LoadPlayerData();
    // Writes the 41 keys into the kept dictionary and the dictionary atomically to the save file.
    // A failed write is logged; the next load then keeps memory and the next save tries again.
    // Nothing is written once another game has taken the save folder over
    // (FileUtils::confirmWritableLock): one line says so. Traces "save" when written.
    void UpdatePlayerData();
    // Whether the last UpdatePlayerData did not reach the file (a failed write, or a file that
    // could not be moved aside standing in the way).
    bool lastSaveFailed() const { return _lastSaveFailed; }
    // Whether LoadPlayerData has run in this process. Before it, the fields hold the initial
    // values, and writing them would put defaults over the player's file.
    bool hasLoaded() const { return _loaded; }
    // The dictionary last loaded or saved, keys the game does not know included.
    const rv::ValueMap& getSaveData() const { return saveData; }
    std::string saveFilePath() const;

    // The calendar clock the Monkey's day is read from (time() unless replaced, e.g. by --now).
    void setClock(std::function<int64_t()> clock) { _clock = std::move(clock); }

    // Every field by its own name, as one JSON object (for the state dump); the settings as
    // "settings".
    void writeJson(rv::JsonWriter& json) const;

    // The player's comfort settings, kept in their own file beside the save (PlayerSettings).
    PlayerSettings& settings() { return _settings; }
    const PlayerSettings& settings() const { return _settings; }
    // The best run, kept in the settings file (BestRun).
    BestRun& bestRun() { return _bestRun; }
    const BestRun& bestRun() const { return _bestRun; }

    // Indexed by idol id (IdolId). Read and written directly by the idol, chest and board code.
    std::array<IDOL, kIdolCount> idols;
    // Every record of `idols` ordered by cost, cheapest first; rebuilt by every load.
    std::vector<IDOL*> sortedIdols;

    // Tests only: the process-wide position of isNewIdolAvailable back to its start.
    static void resetLastReturnedIndexForTests() { _lastReturnedIndex = 0; }

private:
    int multiplier() const;
    int64_t now() const;
    // One saved scalar: its key, the member it comes from and goes to, its initial value, and the
    // kind of plist value it is stored as. The table (PlayerStats.cpp) is in the file's order.
    enum class SaveKind { Integer, Boolean, DecimalText };
    struct SavedField {
        const char* key;
        SaveKind kind;
        int32_t PlayerStats::*integer = nullptr;   // Integer
        bool PlayerStats::*boolean = nullptr;      // Boolean
        int64_t PlayerStats::*text = nullptr;      // DecimalText
        int64_t initial = 0;
        // What the value can mean (Integer); a file's value outside is read as the nearest end.
        int32_t least = INT32_MIN, most = INT32_MAX;
    };
    static const std::vector<SavedField>& savedFields();

    void restoreSavedDefaults();
    void applySaveData();
    // What the save holds ahead of `member` for a board recorded ahead (recordCompletedBoard).
    int32_t recordedAhead(int32_t PlayerStats::*member) const;
    // The saved fields into saveData (save step 1 and 2, without the write).
    void fillSaveData();
    // Moves a save file that does not parse (`what` says how it fails) aside; false (logged)
    // when it stays where it is.
    bool quarantine(const std::string& path, const std::string& what);

    // The saved fields ("// saved") get their initial values from the saved-field table, in the
    // constructor; the others are initialised here.
    rv::ValueMap saveData;
    bool _loaded = false;
    int32_t _currentDifficultyLevel = 0;
    int32_t _totalLevelsCompleted{};  // saved
    int32_t _numberOfCoinsCollected{};  // saved
    int32_t _levelsCompletedThisPlay = 0;
    int32_t _goldEarnedThisPlay = 0;
    int32_t _maxGoldEarned{};  // saved
    int32_t _musicVol{};  // saved
    int32_t _sfxVol{};  // saved
    int32_t _numIdolsPurchased = 0;
    bool _playerTurn = false;
    int32_t _numDiffLevels = 0;
    bool _newIdolShown = false;
    int32_t _coinValueBase = 1;
    int32_t _perfectTreasureValueBase = 3;
    int32_t _gemValueBase = 5;
    bool _tutorialsActive{};  // saved
    bool _showSingleClickTutorial{};  // saved
    bool _showDoubleClickTutorial{};  // saved
    bool _showCoinClickTutorial{};  // saved
    std::optional<std::vector<int32_t>> _diffCurve;
    // 64-bit so the day start stays right after 2038; saved as the same decimal text.
    int64_t _monkeyTimestamp{};  // saved
    int32_t _monkeyLevel{};      // saved
    // The board recorded ahead: counted in the save, not yet in memory; and its chest's gold.
    bool _boardRecordedAhead = false;
    int32_t _goldRecordedAhead = 0;
    bool _lastSaveFailed = false;
    // A file that does not parse sits at the save path and could not be moved aside: nothing
    // may be written over it.
    bool _saveBlocked = false;
    std::function<int64_t()> _clock;
    const void* _turnWatcherOwner = nullptr;
    TurnWatcher _turnWatcher;
    PlayerSettings _settings;
    BestRun _bestRun{_settings};

    static int _lastReturnedIndex;
};

// The accessor to the one PlayerStats, made on first use and kept until the process ends (never
// null). The game scene offers it as GameLayer::GetPlayerStats(); the board, the tiles, the idols,
// the level loader, the sound service and the menus sit below the scene and reach it here.
struct PlayerStatsAccess {
    static PlayerStats* GetPlayerStats();
};
