// The settings file beside the save: its defaults, what it keeps and what it refuses, and that
// the save file never learns of it; and the best run it keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BestRun.h"
#include "PlayerSettings.h"
#include "PlayerStats.h"
#include "engine/base/Trace.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so comparisons are byte for byte. A missing file gives an empty
// string rather than an error.
std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// text is on disk before the next load.
void writeFile(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The body goes into the dictionary unchecked, so callers pass whole key and value pairs, and may
// pass a wrong kind of value on purpose.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// Gives each test an empty folder of its own as the writable path, and captures the log so a test
// can count what was reported as well as what was read.
class PlayerSettingsTest : public ::testing::Test {
protected:
    // FileUtils is shared by the whole process, so it has to point at this test's folder before
    // any settings object loads or saves.
    void SetUp() override { rv::FileUtils::getInstance()->setWritablePath(dir.path()); }
    std::string file() const { return dir / PlayerSettings::kFileName; }
    // The log lines of the PlayerSettings tag.
    std::vector<std::string> settingsLines() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so a line that merely
        // mentions the tag further on is not counted.
        for (const std::string& l : log.lines)
            if (l.rfind("PlayerSettings ", 0) == 0) out.push_back(l);
        return out;
    }

    rv::test::TempDir dir;
    rv::test::LogCapture log;
};

// The system's wish changes the default of reduced motion only while the file says nothing about
// it.
TEST_F(PlayerSettingsTest, WithoutAFileTheGameIsTheGameAsItAlwaysWasUnlessTheSystemAsksForLessMotion) {
    PlayerSettings plain;
    plain.load();
    EXPECT_FALSE(plain.reducedMotion());
    EXPECT_EQ(plain.pairWindowMs(), 750);
    EXPECT_FALSE(plain.vibration());
    EXPECT_FALSE(fs::exists(file())) << "loading writes nothing";

    PlayerSettings asked;
    asked.setSystemPrefersReducedMotion(true);
    asked.load();
    EXPECT_TRUE(asked.reducedMotion());
    // A choice the file holds wins over the system's wish.
    writeFile(file(), plist("<key>reducedMotion</key><false/>\n"));
    // The same object loads again with the wish still set to true, so the false can only have come
    // from the file.
    asked.load();
    EXPECT_FALSE(asked.reducedMotion());
    // Neither a missing file nor a valid one is worth a log line.
    EXPECT_TRUE(settingsLines().empty());
}

TEST_F(PlayerSettingsTest, ASaveIsReadBackKeepsKeysItDoesNotKnowAndLeavesTheSaveFileAlone) {
    PlayerStats stats;
    stats.UpdatePlayerData();
    // Taken before the settings are touched, so the comparison at the end catches even a single
    // changed byte in the save.
    const std::string saveBefore = readFile(stats.saveFilePath());
    writeFile(file(), plist("<key>bestRun</key><integer>12</integer>\n"));

    PlayerSettings settings;
    // The load comes before the changes, while the file holds nothing but the unknown key, so the
    // three choices set next are not read over.
    settings.load();
    settings.reducedMotion(true);
    settings.pairWindowMs(1500);
    settings.vibration(true);
    ASSERT_TRUE(settings.save());

    PlayerSettings again;
    again.load();
    EXPECT_TRUE(again.reducedMotion());
    EXPECT_EQ(again.pairWindowMs(), 1500);
    EXPECT_TRUE(again.vibration());
    const rv::ValueMap written = rv::FileUtils::getInstance()->getValueMapFromFile(file());
    ASSERT_TRUE(written.count("bestRun"));
    EXPECT_EQ(written.at("bestRun").asInt(), 12);
    // Only three fields were set here, so the save also writes the two of the best run that nobody
    // touched: 5 + 1 = 6.
    EXPECT_EQ(written.size(), 6u) << "five fields and the key it did not know";
    EXPECT_EQ(readFile(stats.saveFilePath()), saveBefore);
}

// Kinds are matched strictly: the integer 1 is no boolean and the real 1000.0 is no integer. 900
// has the right kind but is not one of the offered windows.
TEST_F(PlayerSettingsTest, AValueOfTheWrongKindOrOutsideTheChoicesReadsAsTheDefaultWithOneLine) {
    struct Case {
        const char* body;
        const char* key;
    };
    const Case cases[] = {
        {"<key>reducedMotion</key><string>yes</string>\n", "reducedMotion"},
        {"<key>reducedMotion</key><integer>1</integer>\n", "reducedMotion"},
        {"<key>pairWindowMs</key><integer>900</integer>\n", "pairWindowMs"},
        {"<key>pairWindowMs</key><string>1000</string>\n", "pairWindowMs"},
        {"<key>pairWindowMs</key><real>1000.0</real>\n", "pairWindowMs"},
        {"<key>vibration</key><dict/>\n", "vibration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Lines of the case before would otherwise be counted against this one.
        log.lines.clear();
        writeFile(file(), plist(c.body));
        PlayerSettings settings;
        settings.load();
        EXPECT_FALSE(settings.reducedMotion());
        EXPECT_EQ(settings.pairWindowMs(), 750);
        EXPECT_FALSE(settings.vibration());
        const auto lines = settingsLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.key), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(file() + ".bad")) << "a dictionary is never set aside";
    }
    PlayerSettings settings;
    log.lines.clear();
    // The setter checks its argument as the load does: 1234 is not a choice, so the window stays
    // at 750 and one line is logged.
    settings.pairWindowMs(1234);
    EXPECT_EQ(settings.pairWindowMs(), 750);
    EXPECT_EQ(settingsLines().size(), 1u);
}

TEST_F(PlayerSettingsTest, AFileThatDoesNotParseIsSetAsideWithOneLineAndTheDefaultsAreUsed) {
    // Cut off inside a tag, as an interrupted write might leave it.
    const std::string torn = "<?xml version=\"1.0\"?><plist><dict><key>reducedMotion</key><tr";
    writeFile(file(), torn);
    PlayerSettings settings;
    settings.load();
    EXPECT_FALSE(settings.reducedMotion());
    EXPECT_EQ(readFile(file() + ".bad"), torn);
    // The file is moved, not copied, so the save below starts with nothing at the settings path.
    EXPECT_FALSE(fs::exists(file()));
    ASSERT_EQ(settingsLines().size(), 1u);
    EXPECT_NE(settingsLines()[0].find(".bad"), std::string::npos);

    settings.vibration(true);
    ASSERT_TRUE(settings.save());
    PlayerSettings again;
    again.load();
    EXPECT_TRUE(again.vibration());
    EXPECT_EQ(readFile(file() + ".bad"), torn) << "the set-aside file is kept as it was";
}

// Keeping a file that could not be read matters more than storing a new choice, so the save
// reports failure instead of replacing it.
TEST_F(PlayerSettingsTest, AnUnreadableFileThatCannotBeSetAsideIsNeverWrittenOver) {
    const std::string garbage = "not a plist";
    writeFile(file(), garbage);
    writeFile(file() + ".bad", "older");
    // Together with the plain name this takes all 100 names, .bad and .bad.1 to .bad.99, so there
    // is nowhere left to move the file.
    for (int n = 1; n <= 99; ++n) writeFile(file() + ".bad." + std::to_string(n), "older");
    PlayerSettings settings;
    settings.load();
    settings.reducedMotion(true);
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(readFile(file()), garbage);
    EXPECT_TRUE(settings.reducedMotion()) << "the game plays on with the setting in memory";

    // Once there is room to set it aside, the next save does so and writes.
    fs::remove(file() + ".bad.99");
    // The same object tries again to move the file at each save, so no reload is needed once a
    // name is free.
    EXPECT_TRUE(settings.save());
    EXPECT_EQ(readFile(file() + ".bad.99"), garbage);
    PlayerSettings again;
    again.load();
    EXPECT_TRUE(again.reducedMotion());
}

// --- the best run --------------------------------------------------------------------------

class BestRunTest : public PlayerSettingsTest {
  protected:
    void SetUp() override {
        // The base class sets the writable path, which the best run needs as much as the settings
        // do.
        PlayerSettingsTest::SetUp();
        // The log capture's sink, counting the settings file's writes as well.
        rv::Trace::openCallback([this](const std::string& line) {
            // Writes are counted from the trace because a rewrite with the same content would not
            // show in the file.
            if (line.find(" settings save") != std::string::npos) ++saves;
            // What follows the marker begins with the tag, which is the form settingsLines()
            // expects.
            const std::string marker = " log ";
            if (auto p = line.find(marker); p != std::string::npos)
                log.lines.push_back(line.substr(p + marker.size()));
        });
    }
    int saves = 0;
};

// The two records move independently of each other, and a play that beats neither costs no write.
TEST_F(BestRunTest, EachRecordIsKeptOnItsOwnAndTheFileWrittenOnlyWhenOneIsBeaten) {
    PlayerSettings settings;
    settings.load();
    BestRun best(settings);
    EXPECT_FALSE(best.exists());
    EXPECT_EQ(best.describe(), "");
    struct Step {
        int boards, gold;
        int bestBoards, bestGold;
        bool written;
    };
    // The steps build on each other through one BestRun, so their order matters: the third expects
    // 3 boards because the second left them.
    const Step steps[] = {
        {0, 0, 0, 0, false},    // nothing cleared, nothing earned: no best yet
        {3, 20, 3, 20, true},   // the first play's totals
        {2, 50, 3, 50, true},   // more gold in fewer boards: the gold alone
        {2, 10, 3, 50, false},  // nothing beaten
        {3, 50, 3, 50, false},  // equalled is not beaten
        {7, 51, 7, 51, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.boards) + " boards, " + std::to_string(step.gold) + " gold");
        const int before = saves;
        // True here means that nothing failed, not that a record was beaten: it is also returned
        // for the steps that write nothing.
        EXPECT_TRUE(best.record(step.boards, step.gold));
        EXPECT_EQ(best.boards(), step.bestBoards);
        EXPECT_EQ(best.gold(), step.bestGold);
        EXPECT_EQ(saves - before, step.written ? 1 : 0);
    }
    EXPECT_EQ(best.describe(), "7 boards, 51 gold");
    EXPECT_TRUE(fs::exists(file()));
}

// There are two bests: the stored one, which record() raises at once, and the one noted by
// playBegins(), which the beaten checks compare with.
TEST_F(BestRunTest, APlayHasTheBestItBeganWithToBeatHoweverOftenItIsKept) {
    PlayerSettings settings;
    settings.bestBoards(5);
    settings.bestGold(100);
    BestRun best(settings);
    best.playBegins();
    // Kept during the play (a board left, the game sent away), the play's totals still count as
    // beating the best it began with.
    ASSERT_TRUE(best.record(6, 40));
    // The stored best is 6 by now, but the play began with 5, so 6 still beats it. 40 gold stays
    // under 100, and 5 boards only equal the old best.
    EXPECT_TRUE(best.boardsBeaten(6));
    EXPECT_FALSE(best.goldBeaten(40));
    EXPECT_FALSE(best.boardsBeaten(5));
    // The next play has the new best to beat.
    best.playBegins();
    EXPECT_FALSE(best.boardsBeaten(6));
    EXPECT_TRUE(best.boardsBeaten(7));
}

TEST_F(BestRunTest, TheBestSurvivesARestartAndIsWordedForTheMenu) {
    {
        PlayerSettings settings;
        settings.load();
        // Never saved by itself: the write made by record() below carries the whole settings
        // object, this choice included.
        settings.vibration(true);
        BestRun best(settings);
        ASSERT_TRUE(best.record(12, 340));
    }
    PlayerSettings again;
    again.load();
    BestRun best(again);
    EXPECT_EQ(best.boards(), 12);
    EXPECT_EQ(best.gold(), 340);
    EXPECT_TRUE(again.vibration()) << "the settings beside it kept";
    EXPECT_EQ(best.describe(), "12 boards, 340 gold");
    // A part that is zero is left out, and only the boards have a singular.
    const struct {
        int boards, gold;
        const char* words;
    } wordings[] = {{1, 0, "1 board"}, {0, 85, "85 gold"}, {2, 1, "2 boards, 1 gold"}};
    for (const auto& w : wordings) {
        PlayerSettings s;
        s.bestBoards(w.boards);
        s.bestGold(w.gold);
        EXPECT_EQ(BestRun(s).describe(), w.words);
    }
}

// Damage to one record must not cost the other, and must not stop a later play from being kept.
TEST_F(BestRunTest, ADamagedBestReadsAsNoBestAndTheNextPlayWritesItAgain) {
    struct Case {
        const char* body;  // "" for a file that does not parse
        const char* key;
    };
    const Case cases[] = {
        {"<key>bestBoards</key><integer>-4</integer>\n<key>bestGold</key><integer>30</integer>\n",
         "bestBoards"},
        {"<key>bestBoards</key><integer>4</integer>\n<key>bestGold</key><string>lots</string>\n", "bestGold"},
        {"<key>bestBoards</key><real>4.5</real>\n<key>bestGold</key><integer>30</integer>\n", "bestBoards"},
        {"", ".bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        log.lines.clear();
        fs::remove(file() + ".bad");
        // An empty body selects the torn text, which has to be written without the plist() wrapper
        // because that would close it properly.
        writeFile(file(), *c.body ? plist(c.body) : std::string("<plist><dict><key>bestGold</key><inte"));
        PlayerSettings settings;
        settings.load();
        BestRun best(settings);
        const auto lines = settingsLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.key), std::string::npos) << lines[0];
        EXPECT_GE(best.boards(), 0);
        EXPECT_GE(best.gold(), 0);
        // In the first case the -4 reads as 0 boards while the 30 gold survive. The torn file
        // loses both.
        EXPECT_TRUE(best.boards() == 0 || best.gold() == 0) << "only the damaged record is lost";
        best.playBegins();
        ASSERT_TRUE(best.record(2, 31));
        PlayerSettings again;
        again.load();
        // Four sound boards outlast the new 2, while a damaged count gives way to it. 31 gold
        // beats both the surviving 30 and a lost record's 0.
        EXPECT_EQ(again.bestBoards(), std::max(2, best.boards()));
        EXPECT_EQ(again.bestGold(), 31);
        // The single line is still the one from the first load: neither the write nor the second
        // load added another.
        EXPECT_TRUE(settingsLines().size() == 1u) << "the file as written reads back clean";
    }
}

TEST_F(BestRunTest, TheSaveFileNeverHoldsTheBest) {
    PlayerStats stats;
    stats.UpdatePlayerData();
    // Recorded between two saves, so the second save would carry the best if it ever leaked into
    // that file.
    ASSERT_TRUE(stats.bestRun().record(9, 99));
    stats.UpdatePlayerData();
    const rv::ValueMap save = rv::FileUtils::getInstance()->getValueMapFromFile(stats.saveFilePath());
    // 11 plain keys and three for each of the ten idols: 11 + 30 = 41.
    EXPECT_EQ(save.size(), 41u);
    for (const auto& [key, value] : save) EXPECT_EQ(key.find("best"), std::string::npos) << key;
}

}  // namespace
