// The autoplayer against the real game: touches only, through the engine's input.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AutoplayRun.h"
#include "tests/support/TempDir.h"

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
