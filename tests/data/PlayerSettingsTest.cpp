// The settings file beside the save: its defaults, what it keeps and what it refuses, and that
// the save file never learns of it.
#include "PlayerSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayerStats.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { rv::FileUtils::getInstance()->setWritablePath(dir.path()); }
    std::string file() const { return dir / PlayerSettings::kFileName; }
    // The log lines of the PlayerSettings tag.
    std::vector<std::string> settingsLines() const {
        std::vector<std::string> out;
        for (const std::string& l : log.lines)
            if (l.rfind("PlayerSettings ", 0) == 0) out.push_back(l);
        return out;
    }

    rv::test::TempDir dir;
    rv::test::LogCapture log;
};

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
    asked.load();
    EXPECT_FALSE(asked.reducedMotion());
    EXPECT_TRUE(settingsLines().empty());
}

TEST_F(PlayerSettingsTest, ASaveIsReadBackKeepsKeysItDoesNotKnowAndLeavesTheSaveFileAlone) {
    PlayerStats stats;
    stats.UpdatePlayerData();
    const std::string saveBefore = readFile(stats.saveFilePath());
    writeFile(file(), plist("<key>bestRun</key><integer>12</integer>\n"));

    PlayerSettings settings;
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
    EXPECT_EQ(written.size(), 4u);
    EXPECT_EQ(readFile(stats.saveFilePath()), saveBefore);
}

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
    settings.pairWindowMs(1234);
    EXPECT_EQ(settings.pairWindowMs(), 750);
    EXPECT_EQ(settingsLines().size(), 1u);
}

TEST_F(PlayerSettingsTest, AFileThatDoesNotParseIsSetAsideWithOneLineAndTheDefaultsAreUsed) {
    const std::string torn = "<?xml version=\"1.0\"?><plist><dict><key>reducedMotion</key><tr";
    writeFile(file(), torn);
    PlayerSettings settings;
    settings.load();
    EXPECT_FALSE(settings.reducedMotion());
    EXPECT_EQ(readFile(file() + ".bad"), torn);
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

TEST_F(PlayerSettingsTest, AnUnreadableFileThatCannotBeSetAsideIsNeverWrittenOver) {
    const std::string garbage = "not a plist";
    writeFile(file(), garbage);
    writeFile(file() + ".bad", "older");
    for (int n = 1; n <= 99; ++n) writeFile(file() + ".bad." + std::to_string(n), "older");
    PlayerSettings settings;
    settings.load();
    settings.reducedMotion(true);
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(readFile(file()), garbage);
    EXPECT_TRUE(settings.reducedMotion()) << "the game plays on with the setting in memory";

    // Once there is room to set it aside, the next save does so and writes.
    fs::remove(file() + ".bad.99");
    EXPECT_TRUE(settings.save());
    EXPECT_EQ(readFile(file() + ".bad.99"), garbage);
    PlayerSettings again;
    again.load();
    EXPECT_TRUE(again.reducedMotion());
}

}  // namespace
