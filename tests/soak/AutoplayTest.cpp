// The autoplayer against the real game: touches only, through the engine's input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "AutoplayRun.h"
#include "engine/files/PlistReader.h"
#include "support/TempDir.h"

namespace rv::test {
namespace {

int count(const std::map<std::string, int>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

// Eight boards from a fresh save take in the tap tutorials, double nodes, coin pieces and the
// new-idol notice after a board; a player who never misses gets through all without a strike.
TEST(Autoplay, PerfectPlayerCompletesBoardsWithoutAStrike) {
    TempDir dir;
    AutoplayRunConfig config;
    config.accuracy = 1.0;
    config.boards = 8;
    config.seconds = 3000;
    config.writableDir = dir.path();
    const AutoplayRunResult r = runAutoplay(config);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.summary.boards, 8);
    EXPECT_EQ(r.summary.strikes, 0);
    EXPECT_EQ(r.summary.gameOvers, 0);
    EXPECT_LT(r.endClock, config.seconds) << "the player did not stop after its boards";
    EXPECT_TRUE(r.badSaves.empty()) << r.badSaves.front();
    EXPECT_EQ(count(r.events, "PATH_COMPLETE"), 8);
    EXPECT_EQ(r.scenes.at("GameLayer"), 8) << "the player quits as the last board hands over";
    EXPECT_GT(r.states.count(4) ? r.states.at(4) : 0, 0) << "no double node was played";
    EXPECT_GT(count(r.events, "COIN_PIECE_GRABBED"), 0) << "no coin piece was picked up";
    EXPECT_GT(count(r.events, "TUT_OVER"), 0) << "no tutorial was met";
    EXPECT_EQ(r.otherTouches, 0);
    EXPECT_GT(r.summary.gold, 0);
}

// A person's pace: the first tap of a turn 0.25-0.45 s after the turn passes to the player, the
// second tile of a double node 0.1-0.3 s after the first (well inside the 750 ms window).
TEST(Autoplay, TapsComeAtAPersonsPace) {
    TempDir dir;
    AutoplayRunConfig config;
    config.accuracy = 1.0;
    config.boards = 4;
    config.seconds = 2000;
    config.writableDir = dir.path();
    const AutoplayRunResult r = runAutoplay(config);
    ASSERT_EQ(r.summary.boards, 4);
    // Trace times carry three decimals; a due tap goes out on the first frame at or after its
    // time, and the player notices a new state on the frame after the game set it.
    const double frame = 2.0 / 60.0, slack = 0.0011;
    auto firstTouchAfter = [&](double t) {
        for (double touch : r.playerTouchTimes)
            if (touch >= t - slack) return touch;
        return -1.0;
    };
    auto lastTouchBefore = [&](double t) {
        double last = -1;
        for (double touch : r.playerTouchTimes)
            if (touch <= t + slack) last = touch;
        return last;
    };
    int turns = 0, pairs = 0;
    for (size_t i = 1; i < r.stateTimeline.size(); ++i) {
        const auto [t, state] = r.stateTimeline[i];
        const int before = r.stateTimeline[i - 1].second;
        if (before == 5 && (state == 2 || state == 3)) {
            ++turns;
            const double touch = firstTouchAfter(t);
            EXPECT_GE(touch - t, 0.25 - slack) << "turn at " << t;
            EXPECT_LE(touch - t, 0.45 + frame) << "turn at " << t;
        } else if (state == 4) {
            ++pairs;
            // The pair's first tap began this frame; the second follows it.
            const double first = lastTouchBefore(t);
            const double second = firstTouchAfter(t + slack * 2);
            EXPECT_GE(second - first, 0.1 - slack) << "pair at " << t;
            EXPECT_LE(second - first, 0.3 + frame) << "pair at " << t;
        }
    }
    EXPECT_GT(turns, 4);
    EXPECT_GT(pairs, 0);
}

// Started on another screen (as a stray touch could leave it there), the player finds its way
// back to the main menu and plays.
struct StartScreen {
    const char* scene;  // --scene
    const char* layer;  // the layer class the trace names
};
class AutoplayFromScreen : public ::testing::TestWithParam<StartScreen> {};

TEST_P(AutoplayFromScreen, GoesBackToTheMenuAndPlaysABoard) {
    TempDir dir;
    AutoplayRunConfig config;
    config.scene = GetParam().scene;
    config.boards = 1;
    config.seconds = 600;
    config.writableDir = dir.path();
    const AutoplayRunResult r = runAutoplay(config);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.summary.boards, 1);
    EXPECT_GE(count(r.scenes, GetParam().layer), 1) << "did not start there";
    EXPECT_EQ(count(r.scenes, "MainMenu"), 1);
    EXPECT_EQ(count(r.scenes, "GameLayer"), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, AutoplayFromScreen,
                         ::testing::Values(StartScreen{"idols", "IdolRoom"},
                                           StartScreen{"options", "OptionsMenu"},
                                           StartScreen{"credits", "CreditsScreen"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// --boards counts the boards played in this run, from the count the save holds, not from the
// zero the stats start with before the save is read.
TEST(Autoplay, BoardsCountFromTheSavedProgress) {
    TempDir dir;
    {
        std::ofstream save(dir.path() + "/playerdata.plist");
        save << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>totalLevelsCompleted</key><integer>12</integer>"
                "<key>tutorialsActive</key><false/></dict></plist>\n";
    }
    AutoplayRunConfig config;
    config.boards = 2;
    config.seconds = 900;
    config.writableDir = dir.path();
    const AutoplayRunResult r = runAutoplay(config);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.summary.boards, 2);
    EXPECT_EQ(count(r.events, "PATH_COMPLETE"), 2);
    std::ifstream saved(dir.path() + "/playerdata.plist");
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    const std::optional<Value> root = PlistReader::parse(text.data(), text.size(), "save");
    ASSERT_TRUE(root) << text;
    EXPECT_EQ(root->asValueMap().at("totalLevelsCompleted").asInt(), 14) << text;
}

// Every tap wrong: the board cracks three times, the game is over, the player presses Replay
// and a fresh board comes; it never completes one.
TEST(Autoplay, CarelessPlayerStrikesOutAndReplays) {
    TempDir dir;
    AutoplayRunConfig config;
    config.accuracy = 0.0;
    config.seconds = 240;
    config.writableDir = dir.path();
    const AutoplayRunResult r = runAutoplay(config);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NEAR(r.endClock, config.seconds, 0.05);
    EXPECT_EQ(r.summary.boards, 0);
    EXPECT_GE(r.summary.gameOvers, 3);
    EXPECT_GE(r.summary.strikes, 3 * r.summary.gameOvers);
    // Replay builds a new game scene: one per game over, besides the first.
    EXPECT_GE(r.scenes.at("GameLayer"), r.summary.gameOvers);
    EXPECT_EQ(r.scenes.count("MainMenu") ? r.scenes.at("MainMenu") : 0, 1)
        << "Home was pressed instead of Replay";
    EXPECT_TRUE(r.badSaves.empty()) << r.badSaves.front();
}

}  // namespace
}  // namespace rv::test
