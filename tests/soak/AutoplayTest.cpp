// The autoplayer against the real game: touches only, through the engine's input.
#include <gtest/gtest.h>

#include "AutoplayRun.h"
#include "tests/support/TempDir.h"

namespace rv::test {
namespace {

TEST(Autoplay, PerfectPlayerCompletesBoardsWithoutAStrike) {
    TempDir dir;
    AutoplayRunConfig config;
    config.accuracy = 1.0;
    config.boards = 3;
    config.seconds = 1200;
    config.writableDir = dir.path();
    const AutoplayRunResult r = runAutoplay(config);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.summary.boards, 3);
    EXPECT_EQ(r.summary.strikes, 0);
    EXPECT_EQ(r.summary.gameOvers, 0);
    EXPECT_LT(r.endClock, config.seconds) << "the player did not stop after its boards";
    EXPECT_TRUE(r.badSaves.empty()) << r.badSaves.front();
    EXPECT_EQ(r.scenes.at("GameLayer"), 3) << "the player quits as the third board hands over";
    EXPECT_GT(r.playerTouches, 3 * 3) << "every board needs its taps";
    EXPECT_EQ(r.otherTouches, 0);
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
    EXPECT_EQ(r.scenes.count("MainMenu") ? r.scenes.at("MainMenu") : 0, 1) << "Home was pressed instead of Replay";
    EXPECT_TRUE(r.badSaves.empty()) << r.badSaves.front();
}

}  // namespace
}  // namespace rv::test
