#include "PlayerStats.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/base/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/AtomicFileWriter.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"

namespace {
constexpr const char* kTag = "PlayerStats";
constexpr int64_t kSecondsPerDay = 86400;
// Below this much gold no new-idol notice is worth showing.
constexpr int kMinGoldForNotice = 6;

const std::vector<int32_t> kNoCurve;

// "idol%1d", "idol%1d_active", "idol%1d_notified" for ids 0..9.
std::string idolKey(int id, const char* suffix) { return "idol" + std::to_string(id) + suffix; }

int32_t clampToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int32_t saturatingAdd(int32_t a, int32_t b) { return clampToInt32(int64_t(a) + int64_t(b)); }

int64_t parseTimestamp(const rv::Value& v) {
    const std::string text = v.asString();
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    return int64_t(parsed);
}
}  // namespace

int PlayerStats::_lastReturnedIndex = 0;

PlayerStats::PlayerStats() { restoreSavedDefaults(); }

PlayerStats* PlayerStatsAccess::GetPlayerStats() {
    static PlayerStats stats;
    return &stats;
}

int64_t PlayerStats::now() const { return _clock ? _clock() : int64_t(std::time(nullptr)); }

int PlayerStats::multiplier() const {
    if (idols[kMonkey].active) return kMonkeyMultiplier;
    if (idols[kWolf].active) return kWolfMultiplier;
    return 1;
}

void PlayerStats::earnGold(int amount) {
    _numberOfCoinsCollected = saturatingAdd(_numberOfCoinsCollected, amount);
    _maxGoldEarned = saturatingAdd(_maxGoldEarned, amount);
    _goldEarnedThisPlay = saturatingAdd(_goldEarnedThisPlay, amount);
}

void PlayerStats::countCompletedBoard() {
    _totalLevelsCompleted = saturatingAdd(_totalLevelsCompleted, 1);
    _levelsCompletedThisPlay = saturatingAdd(_levelsCompletedThisPlay, 1);
    _boardRecordedAhead = false;
    _goldRecordedAhead = 0;
}

void PlayerStats::recordCompletedBoard(int chestGold) {
    _boardRecordedAhead = true;
    _goldRecordedAhead = std::max(chestGold, 0);
    UpdatePlayerData();
}

void PlayerStats::earnChestGold(int amount) {
    earnGold(amount);
    _goldRecordedAhead = 0;
}

void PlayerStats::settleRecordedBoard() {
    if (_goldRecordedAhead != 0) earnChestGold(_goldRecordedAhead);
    if (_boardRecordedAhead) countCompletedBoard();
}

int32_t PlayerStats::recordedAhead(int32_t PlayerStats::*member) const {
    if (member == &PlayerStats::_totalLevelsCompleted) return boardsRecordedAhead();
    if (member == &PlayerStats::_numberOfCoinsCollected || member == &PlayerStats::_maxGoldEarned)
        return _goldRecordedAhead;
    return 0;
}

void PlayerStats::isPlayerTurn(bool v) {
    if (v == _playerTurn) return;
    _playerTurn = v;
    // A copy: the watcher may replace itself from inside the call.
    if (TurnWatcher watcher = _turnWatcher) watcher(v);
}

void PlayerStats::setTurnWatcher(const void* owner, TurnWatcher watcher) {
    _turnWatcherOwner = owner;
    _turnWatcher = std::move(watcher);
}

void PlayerStats::clearTurnWatcher(const void* owner) {
    if (owner != _turnWatcherOwner) return;
    _turnWatcherOwner = nullptr;
    _turnWatcher = nullptr;
}

int PlayerStats::coinValue() const { return clampToInt32(int64_t(_coinValueBase) * multiplier()); }
int PlayerStats::perfectTreasureValue() const {
    return clampToInt32(int64_t(_perfectTreasureValueBase) * multiplier());
}
int PlayerStats::gemValue() const { return clampToInt32(int64_t(_gemValueBase) * multiplier()); }

void PlayerStats::SetNnumDiffLevels(int n) {
    _numDiffLevels = n;
    if (!_diffCurve) _diffCurve.emplace(size_t(std::max(n - 1, 0)), 0);
}

void PlayerStats::SetDiffCureAtIdx(int idx, int value) {
    if (!_diffCurve || idx < 0 || size_t(idx) >= _diffCurve->size()) {
        rv::logE(kTag, "difficulty curve entry " + std::to_string(idx) + " is outside the curve");
        return;
    }
    (*_diffCurve)[size_t(idx)] = value;
}

const std::vector<int32_t>& PlayerStats::diffCurve() const { return _diffCurve ? *_diffCurve : kNoCurve; }

void PlayerStats::UpdatedDiffLevel() {
    const std::vector<int32_t>& curve = diffCurve();
    int64_t count = _levelsCompletedThisPlay;
    if (idols[kHippo].active && curve.size() > 2) count += curve[2];
    if (_currentDifficultyLevel >= _numDiffLevels - 1) return;
    // A level outside the curve (a negative one, or a short curve) has no threshold to pass.
    if (_currentDifficultyLevel < 0 || size_t(_currentDifficultyLevel) >= curve.size()) return;
    if (count >= curve[size_t(_currentDifficultyLevel)]) ++_currentDifficultyLevel;
}

int PlayerStats::getMonkeyLevel() {
    const int64_t t = now();
    // A day start ahead of the clock (the clock set back, a hand-edited file) is no day at all:
    // kept, it would hold one draw for as long as the clock takes to catch up. The distance is in
    // unsigned arithmetic, exact whatever 64-bit day start a save holds (a plain difference
    // overflows for a hand-edited one).
    if (t >= _monkeyTimestamp && uint64_t(t) - uint64_t(_monkeyTimestamp) <= uint64_t(kSecondsPerDay))
        return _monkeyLevel;

    // The day starts at midnight UTC. Converting the UTC date back with the local-time conversion
    // would put the day start up to 14 hours off; east of Greenwich it then lies more than a day
    // back for part of every day, and each call would redraw the level and take the Monkey away.
    std::time_t tt = std::time_t(t);
    std::tm parts{};
    gmtime_r(&tt, &parts);
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    _monkeyTimestamp = int64_t(timegm(&parts));

    const int n = _numIdolsPurchased;
    int range = 13;
    if (n == 0)
        range = 7;
    else if (n == 2 || n == 3)
        range = 10;
    const int base = n <= 3 ? 6 : 12;
    _monkeyLevel = int32_t(lrand48() % range) + base;

    idols[kMonkey].available = false;
    idols[kMonkey].active = false;
    return _monkeyLevel;
}

bool PlayerStats::isNewIdolAvailable() {
    const int gold = _numberOfCoinsCollected;
    for (int i = _lastReturnedIndex + 1; i < int(sortedIdols.size()); ++i) {
        IDOL* d = sortedIdols[size_t(i)];
        if (gold >= d->cost && !d->available && gold >= kMinGoldForNotice && !d->notified) {
            _lastReturnedIndex = i;
            d->notified = true;
            return true;
        }
    }
    return false;
}

bool PlayerStats::isAnyIdolAvailable() const {
    for (size_t i = 1; i < sortedIdols.size(); ++i) {
        if (_numberOfCoinsCollected >= sortedIdols[i]->cost && !sortedIdols[i]->available) return true;
    }
    return false;
}

std::string PlayerStats::saveFilePath() const {
    return rv::FileUtils::getInstance()->getWritablePath() + kSaveFileName;
}

const std::vector<PlayerStats::SavedField>& PlayerStats::savedFields() {
    using P = PlayerStats;
    auto integer = [](const char* key, int32_t P::*m, int64_t initial, int32_t least = INT32_MIN,
                      int32_t most = INT32_MAX) {
        return SavedField{key, SaveKind::Integer, m, nullptr, nullptr, initial, least, most};
    };
    auto boolean = [](const char* key, bool P::*m, bool initial) {
        return SavedField{key, SaveKind::Boolean, nullptr, m, nullptr, initial ? 1 : 0};
    };
    // A time goes as text: 64-bit seconds must survive tools whose plist integers are 32-bit.
    auto decimalText = [](const char* key, int64_t P::*m, int64_t initial) {
        return SavedField{key, SaveKind::DecimalText, nullptr, nullptr, m, initial};
    };
    // The file's fixed order; the idol keys follow (kSavedIdolFields). A new saved field is one
    // row here (and one line in docs/save-format.md).
    static const std::vector<SavedField> fields = {
        integer("totalLevelsCompleted", &P::_totalLevelsCompleted, 0, 0),
        integer("numberOfCoinsCollected", &P::_numberOfCoinsCollected, 0, 0),
        integer("musicVol", &P::_musicVol, 50, 0, 100),
        integer("sfxVol", &P::_sfxVol, 50, 0, 100),
        boolean("tutorialsActive", &P::_tutorialsActive, true),
        boolean("showSingleClickTutorial", &P::_showSingleClickTutorial, true),
        boolean("showDoubleClickTutorial", &P::_showDoubleClickTutorial, true),
        boolean("showCoinClickTutorial", &P::_showCoinClickTutorial, true),
        // Written as getMonkeyLevel(), which may start a new day first (UpdatePlayerData).
        integer("monkeyLevel", &P::_monkeyLevel, 0),
        integer("maxGoldEarned", &P::_maxGoldEarned, 0, 0),
        decimalText("monkeyTimestamp", &P::_monkeyTimestamp, 0),
    };
    return fields;
}

namespace {
// "idol%1d" + suffix for ids 0..9, after the scalar keys; every flag starts false.
struct SavedIdolField {
    const char* suffix;
    bool PlayerStats::IDOL::*member;
};
constexpr SavedIdolField kSavedIdolFields[] = {
    {"", &PlayerStats::IDOL::available},
    // Written as `active || activeAtPlayStart`: a power used up in the play is still switched
    // on for the next one.
    {"_active", &PlayerStats::IDOL::active},
    {"_notified", &PlayerStats::IDOL::notified},
};

// What a save of `idol` writes under the key of `f`.
bool savedValue(const PlayerStats::IDOL& idol, const SavedIdolField& f) {
    if (f.member == &PlayerStats::IDOL::active) return idol.active || idol.activeAtPlayStart;
    return idol.*f.member;
}
}  // namespace

void PlayerStats::restoreSavedDefaults() {
    for (const SavedField& f : savedFields()) {
        switch (f.kind) {
            case SaveKind::Integer: this->*f.integer = int32_t(f.initial); break;
            case SaveKind::Boolean: this->*f.boolean = f.initial != 0; break;
            case SaveKind::DecimalText: this->*f.text = f.initial; break;
        }
    }
    for (IDOL& idol : idols) {
        for (const SavedIdolField& f : kSavedIdolFields) idol.*f.member = false;
        idol.activeAtPlayStart = false;
    }
}

bool PlayerStats::quarantine(const std::string& path, const std::string& what) {
    const std::string aside = rv::FileUtils::getInstance()->moveAside(path, ".bad");
    if (aside.empty()) {
        _saveBlocked = true;
        rv::logE(kTag, "save file " + path + " " + what +
                           " and cannot be moved aside: playing on in memory, nothing saved over it");
        return false;
    }
    _saveBlocked = false;
    rv::logE(kTag, "save file " + path + " " + what + "; moved to " + aside);
    return true;
}

namespace {
enum class Entry { None, File, Other };

// What stands at the save path: a file is read, anything else (a folder, a socket) is in the way.
Entry entryAt(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return Entry::None;
    return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

constexpr const char* kNotParsed = "does not parse";
constexpr const char* kNotAFile = "is not a file";
}  // namespace

void PlayerStats::LoadPlayerData() {
    const std::string path = saveFilePath();
    rv::FileUtils* files = rv::FileUtils::getInstance();
    // A save cut off by a kill leaves its temporary file. Only the holder of the folder's lock
    // knows that no other game is writing one right now.
    if (files->holdsWritableLock()) rv::AtomicFileWriter::removeLeftovers(path);
    // After the first load, memory holds the newest progress; the file can only be as new.
    const bool reload = _loaded;
    const Entry entry = entryAt(path);

    if (reload && !files->confirmWritableLock()) {
        // Another game has the folder now; this one plays on in memory (said once, when found).
    } else if (reload && _lastSaveFailed) {
        rv::logE(kTag, "the last save did not reach " + path + ": keeping the progress in memory and saving again");
        UpdatePlayerData();
    } else if (entry == Entry::None) {
        if (reload) {
            rv::logE(kTag, "save file " + path + " is gone: keeping the progress in memory and saving it again");
            UpdatePlayerData();
        } else {
            // What a first save would have written (the launch writes one before this load; it
            // only misses when that write failed): never zeros, which would mute the game and
            // skip every lesson.
            saveData.clear();
            restoreSavedDefaults();
            fillSaveData();
            applySaveData();
        }
    } else {
        // Read through the plist reader itself: FileUtils gives an empty map both for an empty
        // dictionary and for a file that does not parse, and only the first may be loaded as is.
        std::optional<rv::Value> root;
        if (entry == Entry::File) {
            const std::string text = files->getStringFromFile(path);
            root = rv::PlistReader::parse(text.data(), text.size(), path);
        }
        if (root && root->getType() == rv::Value::Type::MAP) {
            saveData = std::move(root->asValueMap());
            _saveBlocked = false;
            applySaveData();
        } else {
            // Keep what the player had where they can find it; write over it only once it is
            // safely aside.
            const bool movedAside = quarantine(path, entry == Entry::File ? kNotParsed : kNotAFile);
            if (!reload) {
                saveData.clear();
                restoreSavedDefaults();
            }
            if (movedAside) {
                UpdatePlayerData();
            } else {
                fillSaveData();
                _lastSaveFailed = true;
            }
            applySaveData();  // reads back what memory holds; sorts the idols
        }
    }
    _loaded = true;
    rv::Trace::emit("load", "");
}

void PlayerStats::applySaveData() {
    // operator[] adds an absent key with an empty value, so the next save lists it.
    for (const SavedField& f : savedFields()) {
        const rv::Value& v = saveData[f.key];
        switch (f.kind) {
            case SaveKind::Integer: {
                int32_t value = v.asInt();
                if (value < f.least || value > f.most) {
                    const int32_t kept = std::clamp(value, f.least, f.most);
                    rv::logE(kTag, std::string("save file: \"") + f.key + "\" " + std::to_string(value) +
                                       " is outside " + std::to_string(f.least) + ".." + std::to_string(f.most) +
                                       "; read as " + std::to_string(kept));
                    value = kept;
                }
                // The file holds a board recorded ahead of memory; memory takes the file less
                // that, unless the file says just what this memory would write.
                const int32_t ahead = recordedAhead(f.integer);
                if (ahead == 0 || value != saturatingAdd(this->*f.integer, ahead))
                    this->*f.integer = std::clamp(saturatingAdd(value, -ahead), f.least, f.most);
                break;
            }
            case SaveKind::Boolean: this->*f.boolean = v.asBool(); break;
            case SaveKind::DecimalText: this->*f.text = parseTimestamp(v); break;
        }
    }

    _numIdolsPurchased = 0;
    sortedIdols.clear();
    for (int id = 0; id < kIdolCount; ++id) {
        IDOL& idol = idols[size_t(id)];
        for (const SavedIdolField& f : kSavedIdolFields) {
            const bool saved = saveData[idolKey(id, f.suffix)].asBool();
            // Only a file that says other than a save of this memory would say changes it: a power
            // spent in the play under way is saved as on, and reading that back would revive it.
            if (saved != savedValue(idol, f)) idol.*f.member = saved;
        }
        if (idol.available) ++_numIdolsPurchased;
        sortedIdols.push_back(&idol);
    }
    std::sort(sortedIdols.begin(), sortedIdols.end(), sortLT);
}

void PlayerStats::UpdatePlayerData() {
    fillSaveData();
    const std::string path = saveFilePath();
    rv::FileUtils* files = rv::FileUtils::getInstance();
    if (!files->confirmWritableLock()) {
        _lastSaveFailed = true;
        return;
    }
    // The unreadable file that could not be moved aside may be gone by now, or movable; and
    // anything but a file at the path (a folder made there) would fail every write.
    const Entry entry = entryAt(path);
    const bool inTheWay = (_saveBlocked && entry != Entry::None) || entry == Entry::Other;
    if (inTheWay && !quarantine(path, entry == Entry::Other ? kNotAFile : kNotParsed)) {
        _lastSaveFailed = true;
        rv::logE(kTag, "not saved: " + path + " is still in the way");
        return;
    }
    _saveBlocked = false;
    _lastSaveFailed = !files->writeValueMapToFile(saveData, path);
    if (_lastSaveFailed)
        rv::logE(kTag, "cannot write save file " + path);
    else
        rv::Trace::emit("save", "");
}

void PlayerStats::fillSaveData() {
    // May start a new day and clear the Monkey's flags; nothing written before it depends on it.
    getMonkeyLevel();
    for (const SavedField& f : savedFields()) {
        switch (f.kind) {
            case SaveKind::Integer: saveData[f.key] = saturatingAdd(this->*f.integer, recordedAhead(f.integer)); break;
            case SaveKind::Boolean: saveData[f.key] = this->*f.boolean; break;
            case SaveKind::DecimalText: saveData[f.key] = std::to_string(this->*f.text); break;
        }
    }

    _numIdolsPurchased = 0;
    for (int id = 0; id < kIdolCount; ++id) {
        const IDOL& idol = idols[size_t(id)];
        for (const SavedIdolField& f : kSavedIdolFields) saveData[idolKey(id, f.suffix)] = savedValue(idol, f);
        if (idol.available) ++_numIdolsPurchased;
    }
}

void PlayerStats::writeJson(rv::JsonWriter& json) const {
    json.beginObject();
    json.key("saveData");
    json.beginObject();
    for (const auto& [key, item] : saveData) {
        json.key(key);
        json.value(item);
    }
    json.endObject();
    // The saved fields by their keys, in the file's order, then the rest.
    for (const SavedField& f : savedFields()) {
        switch (f.kind) {
            case SaveKind::Integer: json.field(f.key, this->*f.integer); break;
            case SaveKind::Boolean: json.field(f.key, this->*f.boolean); break;
            case SaveKind::DecimalText: json.field(f.key, static_cast<long long>(this->*f.text)); break;
        }
    }
    json.field("currentDifficultyLevel", _currentDifficultyLevel);
    json.field("levelsCompletedThisPlay", _levelsCompletedThisPlay);
    json.field("goldEarnedThisPlay", _goldEarnedThisPlay);
    json.field("boardsRecordedAhead", boardsRecordedAhead());
    json.field("goldRecordedAhead", _goldRecordedAhead);
    json.field("numIdolsPurchased", _numIdolsPurchased);
    json.field("playerTurn", _playerTurn);
    json.field("numDiffLevels", _numDiffLevels);
    json.field("newIdolShown", _newIdolShown);
    json.field("coinValueBase", _coinValueBase);
    json.field("perfectTreasureValueBase", _perfectTreasureValueBase);
    json.field("gemValueBase", _gemValueBase);
    json.key("idols");
    json.beginArray();
    for (int id = 0; id < kIdolCount; ++id) {
        const IDOL& idol = idols[size_t(id)];
        json.beginObject();
        json.field("id", id);
        json.field("active", idol.active);
        json.field("available", idol.available);
        json.field("activeAtPlayStart", idol.activeAtPlayStart);
        json.field("notified", idol.notified);
        json.field("cost", idol.cost);
        json.endObject();
    }
    json.endArray();
    json.key("diffCurve");
    json.beginArray();
    for (int32_t entry : diffCurve()) json.value(entry);
    json.endArray();
    json.key("sortedIdols");  // by idol id
    json.beginArray();
    for (const IDOL* idol : sortedIdols) json.value(int(idol - idols.data()));
    json.endArray();
    json.key("settings");
    _settings.writeJson(json);
    json.endObject();
}
