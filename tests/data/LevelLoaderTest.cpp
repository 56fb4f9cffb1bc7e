/*
 * Exercises the path from level data text to playable boards: loading fills both the player
 * statistics and a table of level groups, and the choosing calls then pick layouts out of that
 * table. Most tests compose their text with LevelXml and rvData, change one detail, and check what
 * the load kept, what it left out and what it logged. The last test skips the loader and hands the
 * shipped data file straight to the parser, to check its difficulty curve. The fixture's stats,
 * loader and collected log lines start fresh for each test.
 */
#include "LevelLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "GameLevel.h"
#include "LevelDataParser.h"
#include "LevelXml.h"
#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"

namespace {

class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        rv::setLogQuiet(true);
        // The trace carries lines from other sources too, so the filter keeps just the loader's
        // log lines and tests can assert exact counts. The callback captures this, which is why
        // TearDown closes the trace while the fixture still exists.
        rv::Trace::openCallback([this](const std::string& line) {
            if (line.find(" log LevelLoader ") != std::string::npos) logLines.push_back(line);
        });
    }
    void TearDown() override {
        rv::Trace::close();
        rv::setLogQuiet(false);
    }
    std::vector<std::string> logLines;
    PlayerStats stats;
    LevelLoader loader;
};

TEST_F(LevelLoaderTest, WritesTheEconomyIntoThePlayerStats) {
    // Three groups need a curve of two entries, one threshold between each pair of neighbouring
    // levels.
    ASSERT_TRUE(loader.loadFromText(rvData({{LevelXml().str()}, {LevelXml().str()}, {LevelXml().str()}}, "3",
                                           "0,11,22", "2,5,9,100", "4,9"),
                                    stats));
    EXPECT_EQ(stats.numDiffLevels(), 3);
    EXPECT_EQ(stats.diffCurve(), (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(stats.idols[0].cost, 0);
    EXPECT_EQ(stats.idols[2].cost, 22);
    EXPECT_EQ(stats.idols[3].cost, 150);  // fewer than ten prices: the rest keep theirs
    EXPECT_EQ(stats.idols[9].cost, 150);
    EXPECT_EQ(stats.coinValue(), 2);
    EXPECT_EQ(stats.perfectTreasureValue(), 5);
    EXPECT_EQ(stats.gemValue(), 9);
    EXPECT_EQ(loader.getLevels().size(), 3u);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LevelLoaderTest, AFileThatDoesNotParseLoadsNothing) {
    EXPECT_FALSE(loader.loadFromText("<RV_DATA DifficultyLevels=\"3\"", stats));
    EXPECT_TRUE(loader.getLevels().empty());
    // These are the values a new PlayerStats starts with, so a failed load has written nothing at
    // all.
    EXPECT_EQ(stats.numDiffLevels(), 0);
    EXPECT_EQ(stats.coinValue(), 1);
    EXPECT_EQ(stats.idols[1].cost, 150);
    EXPECT_EQ(loader.ChooseLevelDesc(0), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(LevelLoaderTest, OneLogLinePerRejectedLevelNamingGroupLevelAndLimits) {
    LevelXml bad;
    // Two limits are broken in the same level to show that they share one log line. Numbering in
    // the message starts at 0, so the second level of the second group is "group 1 level 1".
    bad.interactive = "9";
    bad.perfecttreasures = "5";
    ASSERT_TRUE(loader.loadFromText(rvData({{LevelXml().str()}, {LevelXml().str(), bad.str()}}), stats));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("group 1 level 1 left out"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("\"interactive\" is 9"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("\"perfecttreasures\" is 5"), std::string::npos) << logLines[0];
    EXPECT_EQ(loader.getLevels()[1].size(), 1u);
}

TEST_F(LevelLoaderTest, ChoosesOnlyInsideTheTable) {
    LevelXml off;
    // The rejected level leaves group 1 present but empty, a different case from an index past the
    // table.
    off.placed = "0";
    ASSERT_TRUE(loader.loadFromText(rvData({{LevelXml().str()}, {off.str()}}), stats));
    // The last value is INT_MIN, written as a subtraction because 2147483648 does not fit an int
    // literal.
    for (int d : {-1, 2, 1000, -2147483647 - 1}) EXPECT_EQ(loader.ChooseLevelDesc(d), nullptr) << d;
    EXPECT_EQ(loader.ChooseLevelDesc(1), nullptr);  // empty group: no board, and no modulo by zero
    srand48(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(loader.ChooseLevelDesc(0), &loader.getLevels()[0][0]);

    EXPECT_EQ(loader.GetLevelByDifficulty(-1), nullptr);
    EXPECT_EQ(loader.GetLevelByDifficulty(1), nullptr);
    EXPECT_EQ(loader.GetLevelByDifficulty(2), nullptr);
    rv::RefPtr<GameLevel> board = loader.GetLevelByDifficulty(0);
    ASSERT_NE(board.get(), nullptr);
    EXPECT_EQ(board->getLevelDesc(), &loader.getLevels()[0][0]);  // points into the table, no copy
    EXPECT_EQ(board->getPath().size(), 3u);                          // 4 cells, one double node
    rv::AutoreleasePool::getInstance().drain();
}

TEST_F(LevelLoaderTest, EveryLayoutOfAGroupComesUp) {
    std::vector<std::string> group;
    for (int i = 0; i < 4; ++i) {
        LevelXml l;
        // The path number serves as a tag that tells the four otherwise equal layouts apart.
        l.path = std::to_string(100 + i);
        group.push_back(l.str());
    }
    ASSERT_TRUE(loader.loadFromText(rvData({group}), stats));
    srand48(12345);
    std::set<int> seen;
    // With even odds, 200 draws miss a given layout with a chance of (3/4)^200, about 1e-25, and
    // the fixed seed makes the run repeatable.
    for (int i = 0; i < 200; ++i) seen.insert(loader.ChooseLevelDesc(0)->path);
    EXPECT_EQ(seen, (std::set<int>{100, 101, 102, 103}));
}

// The shipped level data: passes every limit and follows the curve the game is designed around.
TEST_F(LevelLoaderTest, ShippedLevelDataFollowsTheDesign) {
    std::ifstream in(RV_LEVEL_DATA_FILE);
    ASSERT_TRUE(in) << RV_LEVEL_DATA_FILE;
    std::stringstream text;
    text << in.rdbuf();
    const LevelDataParser::Table t = LevelDataParser::parse(text.str());
    ASSERT_TRUE(t.problems.empty()) << t.problems[0].line << ": " << t.problems[0].message;
    ASSERT_GE(t.numDiffLevels, 8);
    // Must come after the check on numDiffLevels: the subtraction is converted to size_t, and a
    // count of 0 would wrap to a huge number.
    ASSERT_EQ(t.diffCurve.size(), size_t(t.numDiffLevels - 1));
    for (size_t k = 1; k < t.diffCurve.size(); ++k) EXPECT_GT(t.diffCurve[k], t.diffCurve[k - 1]);
    ASSERT_EQ(t.idolCosts.size(), 10u);
    int previousLongest = 0;
    for (int d = 0; d < t.numDiffLevels; ++d) {
        const auto& group = t.groups[size_t(d)];
        EXPECT_GE(group.size(), 6u) << d;
        int shortest = 99, longest = 0, doubles = 0, coins = 0;
        for (const LEVEL_DESC& l : group) {
            // A double tap covers two cells in one step, so the path length is cells minus pairs:
            // 4 interactive cells with 1 pair make 3 steps.
            shortest = std::min(shortest, l.interactive - l.doubletaps);
            longest = std::max(longest, l.interactive - l.doubletaps);
            doubles += l.doubletaps;
            coins += l.perfecttreasures;
            // The lessons come in the order the boards teach: single taps on difficulty 0
            // (no pairs, no coins), double taps on difficulty 1 (pairs, no coins), then coins.
            if (d == 0) {
                EXPECT_EQ(l.doubletaps, 0) << "difficulty 0 layout " << l.path;
            }
            if (d == 1) {
                EXPECT_GT(l.doubletaps, 0) << "difficulty 1 layout " << l.path;
            }
            if (d < 2) {
                EXPECT_EQ(l.perfecttreasures, 0) << "difficulty " << d << " layout " << l.path;
            }
        }
        // Neighbouring difficulties may share the same longest path, but it may not shrink.
        EXPECT_GE(longest, previousLongest) << d;
        previousLongest = longest;
        if (d == 0) {
            EXPECT_EQ(shortest, 3);
        } else {
            EXPECT_GT(doubles, 0) << d;
        }
        if (d >= 2) {
            EXPECT_GT(coins, 0) << d;
        }
    }
    // After the loop this holds the longest path of the last difficulty.
    EXPECT_GE(previousLongest, 15);
    EXPECT_LE(previousLongest, 17);
}

}  // namespace
