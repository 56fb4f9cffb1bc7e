#pragma once
// The player's comfort settings: reduced motion, the pair window and vibration; and the best run.
// They live in a file of their own, "settings.plist" beside the save file (same folder, same
// lock), so the save file keeps its 41 keys whatever settings later versions add. One instance,
// owned by the player stats (PlayerStats::settings()).
//
// The fields are one table (PlayerSettings.cpp): key, member, initial value, kind and allowed
// values; the table drives the load, the save, the defaults and the state dump, so a new setting
// is one row there and one row in docs/save-format.md. Every initial value is the game as it
// plays without the setting: with all of them the game is the same, frame for frame.
//
// The file: an XML property list whose root is a dictionary. A missing file, or a missing key,
// reads as the initial value. A key of the wrong kind or outside its allowed values reads as the
// initial value, with one log line. A file that does not parse as a dictionary is moved aside
// ("settings.plist.bad", ".bad.1", ...), logged in one line, and the initial values are used;
// when it cannot be moved aside nothing is ever written over it. Keys this version does not
// know are kept and written back, in their place. Every save is atomic (a temporary file renamed
// over the old one), like the save file's.
//
// Main thread only.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace rv {
class JsonWriter;
}

class PlayerSettings {
public:
    static constexpr const char* kFileName = "settings.plist";
    // The pair window as the player may choose it, milliseconds; the first is the game's own.
    static const std::vector<int32_t>& pairWindowChoices();

    PlayerSettings();
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;

    // No board shake, no screen shake, the light rays still and the particle bursts sparse.
    bool reducedMotion() const { return _reducedMotion; }
    void reducedMotion(bool on) { _reducedMotion = on; }
    // The most milliseconds between the two taps of a double node; one of pairWindowChoices()
    // (any other value is refused, logged, and the setting stays).
    int32_t pairWindowMs() const { return _pairWindowMs; }
    void pairWindowMs(int32_t ms);
    // A short buzz on a strike and on a coin, where the device can buzz (the browser's
    // navigator.vibrate).
    bool vibration() const { return _vibration; }
    void vibration(bool on) { _vibration = on; }
    // The best run (BestRun): the most boards cleared and the most gold earned in one play, each
    // counted on its own; 0 before any play has cleared or earned something.
    int32_t bestBoards() const { return _bestBoards; }
    void bestBoards(int32_t boards) { _bestBoards = boards; }
    int32_t bestGold() const { return _bestGold; }
    void bestGold(int32_t gold) { _bestGold = gold; }

    // The system asks for less motion (the browser's prefers-reduced-motion: reduce): then
    // reduced motion starts on for a player whose file does not say otherwise. Before load().
    void setSystemPrefersReducedMotion(bool prefers);

    // Reads the file (see above). Traces "settings load".
    void load();
    // Writes every field into the kept dictionary and the dictionary to the file, atomically.
    // False (logged in one line) when it did not reach the file. Traces "settings save".
    bool save();
    std::string filePath() const;
    // The dictionary last read or written, keys this version does not know included.
    const rv::ValueMap& getData() const { return _data; }

    // Every field by its key, as one JSON object (for the state dump).
    void writeJson(rv::JsonWriter& json) const;

private:
    enum class Kind { Boolean, Integer };
    struct Field {
        const char* key;
        Kind kind;
        bool PlayerSettings::*boolean = nullptr;     // Boolean
        int32_t PlayerSettings::*integer = nullptr;  // Integer
        int32_t initial = 0;
        std::vector<int32_t> allowed;  // Integer: the values it may take (empty: any)
        int32_t least = INT32_MIN;     // Integer: the smallest value it may take
    };
    static const std::vector<Field>& fields();
    int32_t initialOf(const Field& field) const;
    void restoreDefaults();
    // One value of the file into its field; false when it has the wrong kind or value.
    bool apply(const Field& field, const rv::Value& value);
    bool quarantine(const std::string& path);

    rv::ValueMap _data;
    bool _systemPrefersReducedMotion = false;
    bool _blocked = false;  // an unreadable file stands at the path and could not be moved aside
    bool _reducedMotion = false;
    int32_t _pairWindowMs = 750;
    bool _vibration = false;
    int32_t _bestBoards = 0;
    int32_t _bestGold = 0;
};
