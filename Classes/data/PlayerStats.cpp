#include "PlayerStats.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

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

PlayerStats::PlayerStats() = default;

PlayerStats* PlayerStatsAccess::GetPlayerStats() {
    static PlayerStats stats;
    return &stats;
}

int64_t PlayerStats::now() const { return _clock ? _clock() : int64_t(std::time(nullptr)); }

int PlayerStats::multiplier() const {
    if (idols[kMonkey].active) return 5;
    if (idols[kWolf].active) return 2;
    return 1;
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
    if (t - _monkeyTimestamp <= kSecondsPerDay) return _monkeyLevel;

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

void PlayerStats::restoreSavedDefaults() {
    const PlayerStats fresh;
    _totalLevelsCompleted = fresh._totalLevelsCompleted;
    _numberOfCoinsCollected = fresh._numberOfCoinsCollected;
    _musicVol = fresh._musicVol;
    _sfxVol = fresh._sfxVol;
    _tutorialsActive = fresh._tutorialsActive;
    _showSingleClickTutorial = fresh._showSingleClickTutorial;
    _showDoubleClickTutorial = fresh._showDoubleClickTutorial;
    _showCoinClickTutorial = fresh._showCoinClickTutorial;
    _monkeyLevel = fresh._monkeyLevel;
    _maxGoldEarned = fresh._maxGoldEarned;
    _monkeyTimestamp = fresh._monkeyTimestamp;
    for (IDOL& idol : idols) {
        idol.available = false;
        idol.active = false;
        idol.activeAtPlayStart = false;
        idol.notified = false;
    }
}

void PlayerStats::LoadPlayerData() {
    const std::string path = saveFilePath();
    rv::FileUtils* files = rv::FileUtils::getInstance();
    // A save cut off by a kill leaves its temporary file; nothing is writing now, so they can go.
    rv::AtomicFileWriter::removeLeftovers(path);
    if (files->isFileExist(path)) {
        // Read through the plist reader itself: FileUtils gives an empty map both for an empty
        // dictionary and for a file that does not parse, and only the first may be loaded as is.
        const std::string text = files->getStringFromFile(path);
        std::optional<rv::Value> root = rv::PlistReader::parse(text.data(), text.size(), path);
        if (root && root->getType() == rv::Value::Type::MAP) {
            saveData = std::move(root->asValueMap());
        } else {
            // Keep what the player had where they can find it instead of overwriting it with zeros.
            const std::string aside = path + ".bad";
            std::error_code ec;
            std::filesystem::rename(path, aside, ec);
            if (ec)
                rv::logE(kTag,
                         "save file " + path + " does not parse and cannot be moved aside: " + ec.message());
            else
                rv::logE(kTag,
                         "save file " + path + " does not parse; moved to " + aside + ", starting afresh");
            saveData.clear();
            restoreSavedDefaults();
            UpdatePlayerData();
        }
    } else {
        saveData.clear();
    }
    applySaveData();
    _loaded = true;
    rv::Trace::emit("load", "");
}

void PlayerStats::applySaveData() {
    // operator[] adds an absent key with an empty value, so the next save lists it.
    _totalLevelsCompleted = saveData["totalLevelsCompleted"].asInt();
    _numberOfCoinsCollected = saveData["numberOfCoinsCollected"].asInt();
    _musicVol = saveData["musicVol"].asInt();
    _sfxVol = saveData["sfxVol"].asInt();
    _tutorialsActive = saveData["tutorialsActive"].asBool();
    _showSingleClickTutorial = saveData["showSingleClickTutorial"].asBool();
    _showDoubleClickTutorial = saveData["showDoubleClickTutorial"].asBool();
    _showCoinClickTutorial = saveData["showCoinClickTutorial"].asBool();
    _monkeyLevel = saveData["monkeyLevel"].asInt();
    _maxGoldEarned = saveData["maxGoldEarned"].asInt();
    _monkeyTimestamp = parseTimestamp(saveData["monkeyTimestamp"]);

    _numIdolsPurchased = 0;
    sortedIdols.clear();
    for (int id = 0; id < kNumIdols; ++id) {
        IDOL& idol = idols[size_t(id)];
        idol.available = saveData[idolKey(id, "")].asBool();
        idol.active = saveData[idolKey(id, "_active")].asBool();
        idol.notified = saveData[idolKey(id, "_notified")].asBool();
        if (idol.available) ++_numIdolsPurchased;
        sortedIdols.push_back(&idol);
    }
    std::sort(sortedIdols.begin(), sortedIdols.end(), sortLT);
}

void PlayerStats::UpdatePlayerData() {
    saveData["totalLevelsCompleted"] = _totalLevelsCompleted;
    saveData["numberOfCoinsCollected"] = _numberOfCoinsCollected;
    saveData["musicVol"] = _musicVol;
    saveData["sfxVol"] = _sfxVol;
    saveData["tutorialsActive"] = _tutorialsActive;
    saveData["showSingleClickTutorial"] = _showSingleClickTutorial;
    saveData["showDoubleClickTutorial"] = _showDoubleClickTutorial;
    saveData["showCoinClickTutorial"] = _showCoinClickTutorial;
    // May start a new day and clear the Monkey's flags before the idol keys are written.
    saveData["monkeyLevel"] = getMonkeyLevel();
    saveData["maxGoldEarned"] = _maxGoldEarned;
    saveData["monkeyTimestamp"] = std::to_string(_monkeyTimestamp);

    _numIdolsPurchased = 0;
    for (int id = 0; id < kNumIdols; ++id) {
        const IDOL& idol = idols[size_t(id)];
        saveData[idolKey(id, "")] = idol.available;
        // An idol used up during the play is still owned and switched on for the next one.
        saveData[idolKey(id, "_active")] = idol.active || idol.activeAtPlayStart;
        saveData[idolKey(id, "_notified")] = idol.notified;
        if (idol.available) ++_numIdolsPurchased;
    }

    const std::string path = saveFilePath();
    if (rv::FileUtils::getInstance()->writeValueMapToFile(saveData, path))
        rv::Trace::emit("save", "");
    else
        rv::logE(kTag, "cannot write save file " + path);
}

namespace {
}  // namespace

void PlayerStats::writeJson(rv::JsonWriter& json) const {
    json.beginObject();
    json.key("saveData");
    json.beginObject();
    for (const auto& [key, item] : saveData) {
        json.key(key);
        json.value(item);
    }
    json.endObject();
    json.field("currentDifficultyLevel", _currentDifficultyLevel);
    json.field("totalLevelsCompleted", _totalLevelsCompleted);
    json.field("numberOfCoinsCollected", _numberOfCoinsCollected);
    json.field("levelsCompletedThisPlay", _levelsCompletedThisPlay);
    json.field("maxGoldEarned", _maxGoldEarned);
    json.field("musicVol", _musicVol);
    json.field("sfxVol", _sfxVol);
    json.field("numIdolsPurchased", _numIdolsPurchased);
    json.field("playerTurn", _playerTurn);
    json.field("numDiffLevels", _numDiffLevels);
    json.field("newIdolShown", _newIdolShown);
    json.field("coinValueBase", _coinValueBase);
    json.field("perfectTreasureValueBase", _perfectTreasureValueBase);
    json.field("gemValueBase", _gemValueBase);
    json.field("tutorialsActive", _tutorialsActive);
    json.field("showSingleClickTutorial", _showSingleClickTutorial);
    json.field("showDoubleClickTutorial", _showDoubleClickTutorial);
    json.field("showCoinClickTutorial", _showCoinClickTutorial);
    json.key("idols");
    json.beginArray();
    for (int id = 0; id < kNumIdols; ++id) {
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
    json.field("monkeyTimestamp", static_cast<long long>(_monkeyTimestamp));
    json.field("monkeyLevel", _monkeyLevel);
    json.endObject();
}
