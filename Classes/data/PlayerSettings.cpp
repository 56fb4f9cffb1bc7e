/*
 * Holds the settings in memory and mirrors them in a property-list file, with one table, fields(),
 * driving the defaults, loading, saving and the JSON output. load() starts from the defaults and
 * lays over them each entry the table accepts. The map read from the file is kept in _data and
 * save() writes the known keys into it, so keys the table does not know survive. A file that does
 * not parse is moved aside; if that fails, _blocked makes save() try again before it writes.
 */
#include "PlayerSettings.h"

#include <algorithm>
#include <optional>

#include "engine/base/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/AtomicFileWriter.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"

namespace {
constexpr const char* kTag = "PlayerSettings";
// Stands for "the system's preference" in the table: reduced motion starts as the system asks.
constexpr int32_t kSystemPreference = -1;
}  // namespace

const std::vector<int32_t>& PlayerSettings::pairWindowChoices() {
    static const std::vector<int32_t> choices = {750, 1000, 1500};
    return choices;
}

const std::vector<PlayerSettings::Field>& PlayerSettings::fields() {
    using S = PlayerSettings;
    // Each row points to its member through one of two member pointers and leaves the other null,
    // so `kind` must be checked before either is used.
    auto boolean = [](const char* key, bool S::*m, int32_t initial) {
        return Field{key, Kind::Boolean, m, nullptr, initial, {}, INT32_MIN};
    };
    auto integer = [](const char* key, int32_t S::*m, int32_t initial, std::vector<int32_t> allowed) {
        return Field{key, Kind::Integer, nullptr, m, initial, std::move(allowed), INT32_MIN};
    };
    // A count: 0 at first, never negative.
    auto count = [](const char* key, int32_t S::*m) {
        return Field{key, Kind::Integer, nullptr, m, 0, {}, 0};
    };
    // The file's order. A new setting is one row here (and one line in docs/save-format.md).
    static const std::vector<Field> table = {
        boolean("reducedMotion", &S::_reducedMotion, kSystemPreference),
        integer("pairWindowMs", &S::_pairWindowMs, 750, pairWindowChoices()),
        boolean("vibration", &S::_vibration, 0),
        count("bestBoards", &S::_bestBoards),
        count("bestGold", &S::_bestGold),
    };
    return table;
}

PlayerSettings::PlayerSettings() { restoreDefaults(); }

int32_t PlayerSettings::initialOf(const Field& field) const {
    // The marker is tested on every row, so no setting can have -1 as an ordinary default.
    return field.initial == kSystemPreference ? int32_t(_systemPrefersReducedMotion) : field.initial;
}

void PlayerSettings::restoreDefaults() {
    for (const Field& f : fields()) {
        if (f.kind == Kind::Boolean)
            this->*f.boolean = initialOf(f) != 0;
        else
            this->*f.integer = initialOf(f);
    }
}

// This resets every setting, not just reduced motion, so it has to come before load(): afterwards
// it would drop the loaded values from memory.
void PlayerSettings::setSystemPrefersReducedMotion(bool prefers) {
    _systemPrefersReducedMotion = prefers;
    restoreDefaults();
}

void PlayerSettings::pairWindowMs(int32_t ms) {
    const auto& choices = pairWindowChoices();
    if (std::find(choices.begin(), choices.end(), ms) == choices.end()) {
        rv::logE(kTag, "pair window " + std::to_string(ms) + " ms is not one of 750, 1000, 1500; kept at " +
                           std::to_string(_pairWindowMs));
        return;
    }
    _pairWindowMs = ms;
}

std::string PlayerSettings::filePath() const {
    return rv::FileUtils::getInstance()->getWritablePath() + kFileName;
}

// The type must match exactly: an integer 1 is refused for a boolean. On a refusal the member is
// left untouched, which during load() means it keeps its default.
bool PlayerSettings::apply(const Field& f, const rv::Value& v) {
    using T = rv::Value::Type;
    if (f.kind == Kind::Boolean) {
        if (v.getType() != T::BOOLEAN) return false;
        this->*f.boolean = v.asBool();
        return true;
    }
    if (v.getType() != T::INTEGER) return false;
    // Checked in 64 bits before narrowing: 4294967301 would otherwise turn into a plausible 5.
    const int64_t n = v.asInt64();
    if (!f.allowed.empty() && std::find(f.allowed.begin(), f.allowed.end(), n) == f.allowed.end())
        return false;
    if (n < f.least) return false;
    if (n < INT32_MIN || n > INT32_MAX) return false;
    this->*f.integer = int32_t(n);
    return true;
}

// True means the path is free for a new file. On failure the unreadable file stays where it is and
// _blocked records that.
bool PlayerSettings::quarantine(const std::string& path) {
    const std::string aside = rv::FileUtils::getInstance()->moveAside(path, ".bad");
    if (aside.empty()) {
        _blocked = true;
        rv::logE(kTag,
                 "settings file " + path +
                     " does not parse and cannot be moved aside: using the defaults, nothing saved over it");
        return false;
    }
    _blocked = false;
    rv::logE(kTag, "settings file " + path + " does not parse; moved to " + aside + ", using the defaults");
    return true;
}

void PlayerSettings::load() {
    const std::string path = filePath();
    rv::FileUtils* files = rv::FileUtils::getInstance();
    if (files->holdsWritableLock()) rv::AtomicFileWriter::removeLeftovers(path);
    restoreDefaults();
    // Emptied so that a second load() does not carry over keys from the file read before.
    _data.clear();
    _blocked = false;
    if (files->isFileExist(path)) {
        const std::string text = files->getStringFromFile(path);
        std::optional<rv::Value> root = rv::PlistReader::parse(text.data(), text.size(), path);
        if (root && root->getType() == rv::Value::Type::MAP) {
            _data = std::move(root->asValueMap());
            for (const Field& f : fields()) {
                auto it = _data.find(f.key);
                if (it == _data.end() || apply(f, it->second)) continue;
                rv::logE(kTag, std::string("settings file ") + path + ": \"" + f.key +
                                   "\" holds no value it can take; using " + std::to_string(initialOf(f)));
            }
        } else {
            // The result is not needed here, as the defaults are already in place and save() looks
            // at _blocked.
            quarantine(path);
        }
    }
    rv::Trace::emit("settings", "load");
}

bool PlayerSettings::save() {
    for (const Field& f : fields()) {
        if (f.kind == Kind::Boolean)
            _data[f.key] = this->*f.boolean;
        else
            _data[f.key] = this->*f.integer;
    }
    const std::string path = filePath();
    rv::FileUtils* files = rv::FileUtils::getInstance();
    // The save's rule: a folder another game has taken over is written no more by this one.
    if (!files->confirmWritableLock()) return false;
    // A blocked file may have gone since load(), in which case the save simply proceeds; if it is
    // still there, moving it is tried once more, and only a failure of that gives up the save.
    if (_blocked && files->isFileExist(path) && !quarantine(path)) {
        rv::logE(kTag, "settings not saved: " + path + " is still in the way");
        return false;
    }
    _blocked = false;
    if (!files->writeValueMapToFile(_data, path)) {
        rv::logE(kTag, "cannot write settings file " + path);
        return false;
    }
    rv::Trace::emit("settings", "save");
    return true;
}

void PlayerSettings::writeJson(rv::JsonWriter& json) const {
    json.beginObject();
    for (const Field& f : fields()) {
        if (f.kind == Kind::Boolean)
            json.field(f.key, this->*f.boolean);
        else
            json.field(f.key, this->*f.integer);
    }
    json.endObject();
}
