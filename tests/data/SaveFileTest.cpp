// The save file on disk: what we write, Python's plistlib reads, and the reverse; a torn or garbage
// file is kept aside instead of being overwritten.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/base/JsonWriter.h"
#include "engine/files/DirectoryLock.h"
#include "engine/files/FileUtils.h"

namespace {

namespace fs = std::filesystem;
// Subtracting 12 * 3600 gives the day's midnight, 1710028800, which is what the tests expect as
// the stored Monkey time.
constexpr int64_t kNoon = 1710028800 + 12 * 3600;  // 2024-03-10 12:00 UTC

// The eleven general keys in the order they are written. With three more keys for each of the ten
// idols a full file has 11 + 30 = 41.
const char* const kKeysInOrder[] = {
    "totalLevelsCompleted", "numberOfCoinsCollected", "musicVol", "sfxVol", "tutorialsActive",
    "showSingleClickTutorial", "showDoubleClickTutorial", "showCoinClickTutorial", "monkeyLevel", "maxGoldEarned",
    "monkeyTimestamp"};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A full disk, as far as this process can tell: every write past `bytes` fails (EFBIG) while
// the files already there stay whole. Works for root too, unlike a read-only folder.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        // By default SIGXFSZ ends the process. It has to be ignored before the limit drops, so
        // that an oversized write returns an error instead.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limited = _old;
        // Lowering just the soft limit lets an ordinary process raise it again. The limit covers
        // all files the process writes, so keep the scope of this object short.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() {
        // The limit goes back first; restoring the handler before it would leave a moment in which
        // a write could end the process.
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

// Runs a python3 program with the save file's path as argv[1]; returns its standard output.
std::string python(const std::string& program, const fs::path& file) {
    const fs::path script = file.parent_path() / "check.py";
    writeFile(script, program);
    // The single quotes do not cope with a quote inside a path, which the temporary folder's name
    // does not contain.
    const std::string cmd = "python3 '" + script.string() + "' '" + file.string() + "'";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    // A failing script thus changes the returned text, so a comparison with the expected output
    // fails and shows the status.
    if (status != 0) out += "\nexit status " + std::to_string(status);
    return out;
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/rv_save_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        rv::FileUtils::getInstance()->setWritablePath(dir.string());
        // The lambda reads the member at each call, so a test moves time by assigning to now.
        stats.setClock([this] { return now; });
        rv::setLogQuiet(true);
        rv::Trace::openCallback([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        // The callback appends to this fixture's trace vector, so it has to be cut off before the
        // fixture is destroyed.
        rv::Trace::close();
        rv::setLogQuiet(false);
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / "playerdata.plist"; }
    // Parses the file anew on each call, so it shows what is on disk now and not what stats holds
    // in memory.
    rv::ValueMap saved() const { return rv::FileUtils::getInstance()->getValueMapFromFile(file().string()); }
    bool traced(const std::string& what) const {
        for (const auto& l : trace)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
    // A line of that kind alone: "T save", "T load".
    bool tracedKind(const std::string& kind) const {
        for (const auto& l : trace)
            if (l.ends_with(" " + kind) && l.find(' ') == l.size() - kind.size() - 1) return true;
        return false;
    }

    fs::path dir;
    int64_t now = kNoon;
    PlayerStats stats;
    std::vector<std::string> trace;
};

TEST_F(SaveFileTest, FirstSaveHoldsTheDefaultsInKeyOrderAndPlistlibReadsIt) {
    stats.UpdatePlayerData();
    EXPECT_TRUE(tracedKind("save"));
    EXPECT_EQ(stats.saveFilePath(), file().string());
    // Python dicts keep insertion order, so the printed keys show the order in the file, and the
    // type names tell a real boolean from an integer.
    const std::string out = python(R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    d = plistlib.load(f, dict_type=dict)
print(len(d))
print(' '.join(d.keys()))
for k, v in d.items():
    print(k, type(v).__name__, v)
)", file());
    std::istringstream lines(out);
    std::string count, keys;
    std::getline(lines, count);
    std::getline(lines, keys);
    EXPECT_EQ(count, "41") << out;
    std::string expectedKeys;
    for (const char* k : kKeysInOrder) expectedKeys += std::string(expectedKeys.empty() ? "" : " ") + k;
    for (int id = 0; id < 10; ++id) {
        const std::string i = std::to_string(id);
        expectedKeys += " idol" + i + " idol" + i + "_active idol" + i + "_notified";
    }
    EXPECT_EQ(keys, expectedKeys);
    // Each line is matched together with the line breaks around it, so "musicVol int 50" cannot be
    // satisfied by a value of 500. The Monkey time is a string in the file, unlike the other
    // numbers.
    for (const char* line : {"musicVol int 50", "sfxVol int 50", "tutorialsActive bool True",
                             "showCoinClickTutorial bool True", "numberOfCoinsCollected int 0",
                             "monkeyTimestamp str 1710028800", "idol0 bool False", "idol9_active bool False"})
        EXPECT_NE(out.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << out;
    // The search text is 16 characters long, so the conversion starts at the number. The save drew
    // this level itself, as no test code asked for one; with no idols owned it lies between 6 and
    // 12.
    const int level = std::atoi(out.substr(out.find("monkeyLevel int ") + 16).c_str());
    EXPECT_GE(level, 6);
    EXPECT_LE(level, 12);
}

TEST_F(SaveFileTest, LoadsWhatPlistlibWritesAndKeepsUnknownKeys) {
    python(R"(
import plistlib, sys
d = {'totalLevelsCompleted': 12, 'numberOfCoinsCollected': 345, 'musicVol': 80, 'sfxVol': 0,
     'tutorialsActive': False, 'showSingleClickTutorial': False, 'showDoubleClickTutorial': True,
     'showCoinClickTutorial': False, 'monkeyLevel': 9, 'maxGoldEarned': 999,
     'monkeyTimestamp': '1710028800', 'idol3': True, 'idol3_active': True, 'idol5': True,
     'idol5_notified': True, 'idol7_active': True, 'fromANewerVersion': 'keep me'}
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(d, f)
)", file());
    // Costs are not part of the file. They have to be in place before the load, which sorts the
    // idols by them: 20 puts idol 5 first, ahead of those at 150.
    stats.idols[3].cost = 300;
    stats.idols[5].cost = 20;
    stats.LoadPlayerData();
    EXPECT_TRUE(tracedKind("load"));
    EXPECT_EQ(stats.totalLevelsCompleted(), 12);
    EXPECT_EQ(stats.numberOfCoinsCollected(), 345);
    EXPECT_EQ(stats.musicVol(), 80);
    EXPECT_EQ(stats.sfxVol(), 0);
    EXPECT_FALSE(stats.tutorialsActive());
    EXPECT_TRUE(stats.showDoubleClickTutorial());
    EXPECT_EQ(stats.maxGoldEarned(), 999);
    EXPECT_EQ(stats.monkeyTimestamp(), 1710028800);
    EXPECT_EQ(stats.getMonkeyLevel(), 9);  // same day: not redrawn
    EXPECT_TRUE(stats.idols[3].available && stats.idols[3].active && !stats.idols[3].notified);
    EXPECT_TRUE(stats.idols[5].available && stats.idols[5].notified);
    // An idol marked active but not owned is loaded as it stands and is not counted as purchased,
    // so the count below is 2.
    EXPECT_TRUE(stats.idols[7].active && !stats.idols[7].available);
    EXPECT_EQ(stats.numIdolsPurchased(), 2);
    ASSERT_EQ(stats.sortedIdols.size(), 10u);
    for (size_t i = 1; i < 10; ++i) EXPECT_LE(stats.sortedIdols[i - 1]->cost, stats.sortedIdols[i]->cost);
    EXPECT_EQ(stats.sortedIdols[0], &stats.idols[5]);

    stats.UpdatePlayerData();
    const std::string out = python(R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    d = plistlib.load(f)
print(len(d), d['fromANewerVersion'], d['numberOfCoinsCollected'], d['idol1_notified'])
)", file());
    // The 41 known keys plus the unknown one. idol1_notified was absent from the file that was
    // loaded and is now written as False.
    EXPECT_EQ(out, "42 keep me 345 False\n");
}

TEST_F(SaveFileTest, MissingKeysLoadAsZeroAndAreWrittenNextTime) {
    writeFile(file(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>musicVol</key><integer>70</integer>"
                      "<key>monkeyTimestamp</key><string>not a time</string></dict></plist>");
    stats.LoadPlayerData();
    EXPECT_EQ(stats.musicVol(), 70);
    EXPECT_EQ(stats.sfxVol(), 0);  // absent: 0, not the initial 50
    EXPECT_FALSE(stats.tutorialsActive());
    // A time that is not a number reads as 0, which makes the next draw see a day long past.
    EXPECT_EQ(stats.monkeyTimestamp(), 0);
    // The load has already filled in the missing keys in memory, so the next save writes a
    // complete set.
    EXPECT_EQ(stats.getSaveData().size(), 41u);
    stats.getMonkeyLevel();  // an unreadable time starts a new day
    EXPECT_EQ(stats.monkeyTimestamp(), kNoon - 12 * 3600);
    EXPECT_FALSE(fs::exists(dir / "playerdata.plist.bad"));
}

TEST_F(SaveFileTest, AnEmptyDictionaryIsLoadedNotMovedAside) {
    writeFile(file(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    stats.LoadPlayerData();
    // 0 rather than the initial 50 proves that the empty dictionary was taken as a save, with each
    // key missing, and not treated as damage.
    EXPECT_EQ(stats.musicVol(), 0);
    EXPECT_FALSE(fs::exists(dir / "playerdata.plist.bad"));
}

TEST_F(SaveFileTest, ABrokenFileIsMovedAsideAndDefaultsAreUsed) {
    stats.numberOfCoinsCollected(777);
    stats.UpdatePlayerData();
    const std::string whole = readFile(file());
    // Four kinds of damage: a file cut in half, binary garbage, an empty file, and a well-formed
    // plist whose root is not a dictionary. The garbage needs its length of 10 spelled out because
    // its first byte is a NUL, which would otherwise end the string.
    const std::string cases[] = {whole.substr(0, whole.size() / 2), std::string("\x00\xff garbage", 10), "",
                                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"};
    for (const std::string& broken : cases) {
        trace.clear();
        // Frees the plain name, so that each case lands there and not under a numbered one.
        fs::remove(dir / "playerdata.plist.bad");
        writeFile(file(), broken);
        PlayerStats fresh;
        fresh.setClock([this] { return now; });
        // A first load that finds a broken file puts the defaults in place of what was set before,
        // so these 5 coins must be gone afterwards.
        fresh.numberOfCoinsCollected(5);
        fresh.LoadPlayerData();
        EXPECT_EQ(readFile(dir / "playerdata.plist.bad"), broken);
        EXPECT_TRUE(traced("log PlayerStats save file")) << broken;
        EXPECT_EQ(fresh.musicVol(), 50);
        EXPECT_TRUE(fresh.tutorialsActive());
        EXPECT_EQ(fresh.numberOfCoinsCollected(), 0);
        // A good file from the defaults replaces the broken one.
        PlayerStats again;
        // No save was called in between. Reading 50 here shows that the load which moved the
        // broken file aside also wrote a new one.
        again.LoadPlayerData();
        EXPECT_EQ(again.musicVol(), 50);
        EXPECT_EQ(again.getSaveData().size(), 41u);
    }
}

TEST_F(SaveFileTest, IdolUsedUpInThePlayIsSavedActive) {
    stats.idols[4].available = true;
    stats.idols[4].active = false;
    // Active at the start of the play but used up since: the file records it as active, so a play
    // that is cut short does not cost the player the power.
    stats.idols[4].activeAtPlayStart = true;
    stats.idols[6].available = true;
    stats.UpdatePlayerData();
    // Ownership alone is counted; idol 6 is not active and still adds to the total.
    EXPECT_EQ(stats.numIdolsPurchased(), 2);
    PlayerStats back;
    back.setClock([this] { return now; });
    back.LoadPlayerData();
    EXPECT_TRUE(back.idols[4].active);
    EXPECT_FALSE(back.idols[6].active);
}

TEST_F(SaveFileTest, ANewDayAtSaveTimeClearsTheMonkeyBeforeItsKeysAreWritten) {
    writeFile(file(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>monkeyTimestamp</key>"
                      "<string>1700000000</string><key>idol0</key><true/></dict></plist>");
    stats.LoadPlayerData();  // the Monkey found on a day long gone
    stats.idols[0].available = stats.idols[0].active = true;
    stats.UpdatePlayerData();
    PlayerStats back;
    back.setClock([this] { return now; });
    back.LoadPlayerData();
    EXPECT_FALSE(back.idols[0].available);
    EXPECT_FALSE(back.idols[0].active);
    EXPECT_EQ(back.monkeyTimestamp(), kNoon - 12 * 3600);
}

TEST_F(SaveFileTest, MonkeyTimePast2038SurvivesTheFile) {
    now = 4102444800 + 3600;  // 2100-01-01 01:00 UTC
    stats.UpdatePlayerData();
    // Checks the text itself, since a value cut to 32 bits on writing could otherwise hide behind
    // the same cut on reading.
    EXPECT_NE(readFile(file()).find("<string>4102444800</string>"), std::string::npos);
    PlayerStats back;
    back.setClock([this] { return now; });
    back.LoadPlayerData();
    EXPECT_EQ(back.monkeyTimestamp(), 4102444800);
}

TEST_F(SaveFileTest, AFailedWriteIsLoggedAndChangesNothing) {
    stats.numberOfCoinsCollected(50);
    {
        FullDisk full(64);
        stats.UpdatePlayerData();
    }
    EXPECT_TRUE(traced("log PlayerStats cannot write save file"));
    EXPECT_FALSE(tracedKind("save"));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(stats.numberOfCoinsCollected(), 50);
}

// Something other than a file by the save's name (a folder, a pipe) would fail every write and
// read as no file at all: it is moved aside like a file that does not parse, at a load or at a
// save, and the progress is written in its place.
TEST_F(SaveFileTest, AnythingButAFileAtTheSavePathIsMovedAside) {
    struct Case {
        const char* what;
        bool reload;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a folder at the launch", false, [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"a pipe at the launch", false, [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a folder made while away", true, [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        trace.clear();
        PlayerStats game;
        game.setClock([this] { return now; });
        if (c.reload) {
            game.LoadPlayerData();
            game.numberOfCoinsCollected(40);
            game.UpdatePlayerData();
            fs::remove(file());
        }
        c.make(file());
        game.LoadPlayerData();
        EXPECT_TRUE(traced("is not a file; moved to " + (dir / "playerdata.plist.bad").string()));
        EXPECT_FALSE(fs::is_regular_file(dir / "playerdata.plist.bad"));
        EXPECT_TRUE(fs::is_regular_file(file()));
        EXPECT_EQ(saved()["musicVol"].asInt(), 50);
        EXPECT_EQ(saved()["numberOfCoinsCollected"].asInt(), c.reload ? 40 : 0);
        EXPECT_FALSE(game.lastSaveFailed());
    }
    // Made between two saves, a folder is moved aside by the save itself.
    fs::remove(file());
    fs::create_directory(file());
    stats.numberOfCoinsCollected(70);
    stats.UpdatePlayerData();
    EXPECT_FALSE(stats.lastSaveFailed());
    EXPECT_TRUE(fs::is_directory(dir / "playerdata.plist.bad.1"));
    EXPECT_EQ(saved()["numberOfCoinsCollected"].asInt(), 70);
}

// A value no play can produce (a hand edit, another tool) is read as the nearest value it can
// mean, said in one line, and the next save writes that instead.
TEST_F(SaveFileTest, NumbersOutsideTheirMeaningAreBroughtInsideAtLoad) {
    const struct {
        const char* key;
        int inFile, read;
        std::function<int(const PlayerStats&)> member;
    } cases[] = {
        {"numberOfCoinsCollected", -5, 0, [](const PlayerStats& p) { return p.numberOfCoinsCollected(); }},
        {"musicVol", 1000000, 100, [](const PlayerStats& p) { return p.musicVol(); }},
        {"sfxVol", -1, 0, [](const PlayerStats& p) { return p.sfxVol(); }},
        {"totalLevelsCompleted", -7, 0, [](const PlayerStats& p) { return p.totalLevelsCompleted(); }},
        {"maxGoldEarned", INT32_MIN, 0, [](const PlayerStats& p) { return p.maxGoldEarned(); }},
        {"musicVol", 100, 100, [](const PlayerStats& p) { return p.musicVol(); }},
        {"sfxVol", 0, 0, [](const PlayerStats& p) { return p.sfxVol(); }},
        {"numberOfCoinsCollected", INT32_MAX, INT32_MAX, [](const PlayerStats& p) { return p.numberOfCoinsCollected(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.inFile));
        trace.clear();
        rv::ValueMap map;
        map[c.key] = c.inFile;
        ASSERT_TRUE(rv::FileUtils::getInstance()->writeValueMapToFile(map, file().string()));
        PlayerStats fresh;
        fresh.setClock([this] { return now; });
        fresh.LoadPlayerData();
        EXPECT_EQ(c.member(fresh), c.read);
        EXPECT_EQ(traced(std::string("\"") + c.key + "\" " + std::to_string(c.inFile) + " is outside"),
                  c.inFile != c.read);
        fresh.UpdatePlayerData();
        EXPECT_EQ(saved()[c.key].asInt(), c.read);
    }
}

// The launch writes the defaults before it reads; when that write did not happen, the first load
// still gives the defaults a first save would write, never the zeros of an empty file.
TEST_F(SaveFileTest, AFirstLoadWithNoFileGivesTheDefaults) {
    stats.LoadPlayerData();
    EXPECT_EQ(stats.musicVol(), 50);
    EXPECT_EQ(stats.sfxVol(), 50);
    EXPECT_TRUE(stats.tutorialsActive());
    EXPECT_TRUE(stats.showSingleClickTutorial() && stats.showDoubleClickTutorial() && stats.showCoinClickTutorial());
    EXPECT_EQ(stats.monkeyTimestamp(), kNoon - 12 * 3600) << "today drawn, as the first save draws it";
    EXPECT_EQ(stats.getSaveData().size(), 41u);
    EXPECT_EQ(stats.sortedIdols.size(), 10u);
    EXPECT_FALSE(fs::exists(file())) << "a load writes nothing";
}

// The lock keeps a second game off the folder only while it is on the lock file that is there.
// Before each save the game checks: a lock file deleted by hand is locked again and the saves go
// on; a folder or lock file another game has made and locked meanwhile belongs to that game,
// whose progress is newer, so this one writes nothing more there and says so once.
TEST_F(SaveFileTest, ASaveFirstChecksTheLockStillGuardsTheFolder) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool otherGameLocks;
    } cases[] = {
        {"lock file deleted", [this] { fs::remove(dir / rv::DirectoryLock::kLockFileName); }, false},
        {"lock file deleted, another game started",
         [this] { fs::remove(dir / rv::DirectoryLock::kLockFileName); }, true},
        {"folder deleted, another game made it again",
         [this] {
             fs::remove_all(dir);
             fs::create_directories(dir);
         },
         true},
    };
    rv::FileUtils* files = rv::FileUtils::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files->setWritablePath(dir.string());
        std::string error;
        ASSERT_EQ(files->lockWritablePath(error), rv::DirectoryLock::Status::Acquired) << error;
        PlayerStats game;
        game.setClock([this] { return now; });
        game.LoadPlayerData();
        game.totalLevelsCompleted(100);
        game.UpdatePlayerData();
        c.meanwhile();
        rv::DirectoryLock::Result other;
        if (c.otherGameLocks) {
            other = rv::DirectoryLock::tryAcquire(dir.string());
            ASSERT_EQ(other.status, rv::DirectoryLock::Status::Acquired) << other.error;
            rv::ValueMap theirs;
            theirs["totalLevelsCompleted"] = 91;
            ASSERT_TRUE(files->writeValueMapToFile(theirs, file().string()));
        }
        trace.clear();
        game.totalLevelsCompleted(101);
        game.UpdatePlayerData();
        game.UpdatePlayerData();
        game.LoadPlayerData();  // a return from the background
        if (c.otherGameLocks) {
            EXPECT_EQ(saved()["totalLevelsCompleted"].asInt(), 91) << "the other game's file is untouched";
            EXPECT_TRUE(game.lastSaveFailed());
            EXPECT_EQ(game.totalLevelsCompleted(), 101) << "this game plays on in memory";
            int lines = 0;
            for (const std::string& l : trace) lines += l.find(" log ") != std::string::npos;
            EXPECT_EQ(lines, 1) << "one line: " << (trace.empty() ? "" : trace.front());
            EXPECT_TRUE(traced("another game took over the save folder"));
        } else {
            EXPECT_EQ(saved()["totalLevelsCompleted"].asInt(), 101);
            EXPECT_FALSE(game.lastSaveFailed());
            EXPECT_EQ(rv::DirectoryLock::tryAcquire(dir.string()).status, rv::DirectoryLock::Status::HeldElsewhere)
                << "locked again";
        }
    }
}

// Whatever happened to the file while the game was away, the return to the foreground keeps the
// progress in memory, and the file holds it again after the next save.
TEST_F(SaveFileTest, AReloadNeverPutsLessInMemoryThanWasThere) {
    struct Case {
        const char* what;
        std::function<void()> hurt;
    } cases[] = {
        {"folder deleted", [this] { fs::remove_all(dir); }},
        {"file deleted", [this] { fs::remove(file()); }},
        {"file garbage", [this] { writeFile(file(), "\x01 not a plist"); }},
        {"save failed on a full disk",
         [this] {
             // Gold and boards grow before the failing save, so memory is ahead of the file and a
             // plain reload would lose 50 gold and one board.
             stats.numberOfCoinsCollected(stats.numberOfCoinsCollected() + 50);
             stats.totalLevelsCompleted(stats.totalLevelsCompleted() + 1);
             // 64 bytes is less than a save file needs. The limit is lifted when the lambda
             // returns, so the reload that follows is able to write.
             FullDisk full(64);
             stats.UpdatePlayerData();
             EXPECT_TRUE(stats.lastSaveFailed());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case deletes the whole folder, so each round recreates it and starts without a
        // file.
        fs::create_directories(dir);
        fs::remove(file());
        stats.LoadPlayerData();  // the launch: nothing there yet
        stats.numberOfCoinsCollected(500);
        stats.totalLevelsCompleted(12);
        stats.idols[1].available = stats.idols[1].active = true;
        stats.UpdatePlayerData();
        c.hurt();
        // Read after the damage, so that the progress made during the failed save is part of what
        // must survive.
        const int gold = stats.numberOfCoinsCollected();
        const int boards = stats.totalLevelsCompleted();

        stats.LoadPlayerData();  // back in the foreground
        EXPECT_EQ(stats.numberOfCoinsCollected(), gold);
        EXPECT_EQ(stats.totalLevelsCompleted(), boards);
        EXPECT_TRUE(stats.idols[1].available);
        EXPECT_EQ(stats.numIdolsPurchased(), 1);
        // The failure flag is clear because the reload wrote the progress back on its own; the
        // file checks below need no further save.
        EXPECT_FALSE(stats.lastSaveFailed()) << "the reload saved again";
        EXPECT_EQ(saved()["numberOfCoinsCollected"].asInt(), gold);
        EXPECT_EQ(saved()["totalLevelsCompleted"].asInt(), boards);
        EXPECT_TRUE(saved()["idol1"].asBool());
    }
}

TEST_F(SaveFileTest, AFullDiskKeepsTheOldFileAndTheNextSaveRetries) {
    stats.numberOfCoinsCollected(100);
    stats.UpdatePlayerData();
    const std::string before = readFile(file());
    stats.numberOfCoinsCollected(150);
    {
        // The inner block ends the limit before the second save, which then has room and needs no
        // change in the data to try again.
        FullDisk full(64);
        stats.UpdatePlayerData();
    }
    EXPECT_TRUE(traced("log PlayerStats cannot write save file"));
    EXPECT_EQ(readFile(file()), before) << "the old file stays whole";
    stats.UpdatePlayerData();
    EXPECT_FALSE(stats.lastSaveFailed());
    EXPECT_EQ(saved()["numberOfCoinsCollected"].asInt(), 150);
}

// Each unreadable file the game meets is kept, under a name of its own; nothing already aside,
// and nothing else in the way, is replaced.
TEST_F(SaveFileTest, EveryUnreadableFileIsKeptAsideUnderItsOwnName) {
    // A taken name is skipped, whatever holds it: the second broken file goes to ".bad.2" and the
    // third to ".bad.3".
    fs::create_directory(dir / "playerdata.plist.bad.1");  // taken, by a folder
    const std::string broken[] = {"first broken save", "second broken save", "third broken save"};
    for (const std::string& text : broken) {
        writeFile(file(), text);
        // A new object per file stands for a new launch. One that had already loaded would keep
        // its own progress, not fall back to the defaults.
        PlayerStats fresh;
        fresh.setClock([this] { return now; });
        fresh.LoadPlayerData();
        EXPECT_EQ(fresh.musicVol(), 50) << text;
    }
    EXPECT_EQ(readFile(dir / "playerdata.plist.bad"), broken[0]);
    EXPECT_TRUE(fs::is_directory(dir / "playerdata.plist.bad.1"));
    EXPECT_EQ(readFile(dir / "playerdata.plist.bad.2"), broken[1]);
    EXPECT_EQ(readFile(dir / "playerdata.plist.bad.3"), broken[2]);
    EXPECT_TRUE(traced("moved to " + (dir / "playerdata.plist.bad.3").string()));
}

TEST_F(SaveFileTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // Occupies each name the game would try: the bare ".bad" for n = 0, then ".bad.1" up to one
    // below kMaxAsideNames.
    for (int n = 0; n < rv::FileUtils::kMaxAsideNames; ++n)
        fs::create_directory(dir / ("playerdata.plist.bad" + (n == 0 ? std::string() : "." + std::to_string(n))));
    const std::string broken = "<plist><dict><key>numberOfCoinsCollected</key><integer>9";
    writeFile(file(), broken);
    stats.LoadPlayerData();
    EXPECT_TRUE(traced("cannot be moved aside: playing on in memory"));
    EXPECT_EQ(stats.musicVol(), 50) << "defaults in memory";
    // The sorted list is filled on this path too, so code that walks it works although nothing was
    // loaded.
    EXPECT_EQ(stats.sortedIdols.size(), 10u);
    stats.numberOfCoinsCollected(30);
    stats.UpdatePlayerData();
    // The save counts as failed because writing would replace the one copy of the unreadable file.
    EXPECT_TRUE(stats.lastSaveFailed());
    EXPECT_EQ(readFile(file()), broken);
    stats.LoadPlayerData();  // a foreground: memory stays, the file stays
    EXPECT_EQ(stats.numberOfCoinsCollected(), 30);
    EXPECT_EQ(readFile(file()), broken);

    // Once a name is free the file goes there and the progress is saved.
    fs::remove(dir / "playerdata.plist.bad.42");
    // The save tries again to move the unreadable file away, and writes the progress to the real
    // name once that has worked.
    stats.UpdatePlayerData();
    EXPECT_FALSE(stats.lastSaveFailed());
    EXPECT_EQ(readFile(dir / "playerdata.plist.bad.42"), broken);
    EXPECT_EQ(saved()["numberOfCoinsCollected"].asInt(), 30);
}

// A reload in the middle of a play: a power spent on this board stays spent, while a change made
// to the file from outside still comes in.
TEST_F(SaveFileTest, AReloadDuringAPlayKeepsSpentPowersSpent) {
    struct Case {
        const char* what;
        bool active, atPlayStart;
        bool fileActive;  // what the file holds at the reload (written by the save, or edited)
        bool expected;
    } cases[] = {
        {"spent this board", false, true, true, false},
        {"still on", true, true, true, true},
        {"switched off", false, false, false, false},
        {"switched on in the file", false, false, true, true},
        {"switched off in the file", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stats.idols[4].available = true;
        stats.idols[4].active = c.active;
        stats.idols[4].activeAtPlayStart = c.atPlayStart;
        stats.UpdatePlayerData();
        rv::ValueMap edited = saved();
        // For the first three cases this repeats what the save has just written; in the last two
        // it changes the value and plays the part of the outside edit.
        edited["idol4_active"] = c.fileActive;
        ASSERT_TRUE(rv::FileUtils::getInstance()->writeValueMapToFile(edited, file().string()));
        stats.LoadPlayerData();
        EXPECT_EQ(stats.idols[4].active, c.expected);
        EXPECT_EQ(stats.idols[4].activeAtPlayStart, c.atPlayStart) << "not saved, never loaded";
    }
}

// A day start ahead of the clock is redrawn like an old one, so it cannot hold one draw for days.
TEST_F(SaveFileTest, AMonkeyDayStartInTheFutureIsRedrawn) {
    const int64_t today = kNoon - 12 * 3600;
    struct Case {
        const char* what;
        int64_t saved;
        bool redrawn;
    } cases[] = {
        {"today", today, false},
        {"23 hours back", kNoon - 23 * 3600, false},
        {"two days back", today - 2 * 86400, true},
        {"an hour ahead", kNoon + 3600, true},
        {"tomorrow", today + 86400, true},
        {"years ahead", today + 5 * 365 * 86400LL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rv::ValueMap map;
        // No draw gives 99, as the highest range ends at 24, so this value tells a kept level from
        // a new one.
        map["monkeyLevel"] = 99;
        map["monkeyTimestamp"] = std::to_string(c.saved);
        map["idol0"] = true;
        map["idol0_active"] = true;
        ASSERT_TRUE(rv::FileUtils::getInstance()->writeValueMapToFile(map, file().string()));
        PlayerStats fresh;
        fresh.setClock([this] { return now; });
        fresh.LoadPlayerData();
        const int level = fresh.getMonkeyLevel();
        if (c.redrawn) {
            EXPECT_EQ(fresh.monkeyTimestamp(), today);
            EXPECT_GE(level, 6);
            // One idol owned allows 6 to 18. The range is chosen while the Monkey still counts,
            // and the redraw then takes it away.
            EXPECT_LE(level, 18) << "drawn with the Monkey counted as owned";
            EXPECT_FALSE(fresh.idols[0].available);
        } else {
            EXPECT_EQ(fresh.monkeyTimestamp(), c.saved);
            EXPECT_EQ(level, 99);
            EXPECT_TRUE(fresh.idols[0].available);
        }
    }
}

// The state dump names each saved field by its key and shows what the file holds.
TEST_F(SaveFileTest, TheDumpAndTheFileAgreeKeyByKey) {
    // Values other than the defaults, so that a field left out of the dump or the save cannot
    // match by chance.
    stats.numberOfCoinsCollected(321);
    stats.totalLevelsCompleted(7);
    stats.musicVol(10);
    stats.showDoubleClickTutorial(false);
    stats.maxGoldEarned(654);
    stats.UpdatePlayerData();
    rv::JsonWriter json;
    stats.writeJson(json);
    const std::string dump = json.str();
    for (const char* key : kKeysInOrder) {
        const rv::Value v = saved()[key];
        // Booleans are spelled out to match JSON. The other values go in without quotes, so the
        // Monkey time, a string in the file, has to appear as a bare number in the dump.
        std::string text = v.getType() == rv::Value::Type::BOOLEAN ? (v.asBool() ? "true" : "false") : v.asString();
        EXPECT_NE(dump.find(std::string("\"") + key + "\":" + text), std::string::npos) << key << "\n" << dump;
    }
}

}  // namespace
