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
    for (const auto& l : r.logLines) std::printf("LOG %s\n", l.c_str());
    for (const auto& [k, v] : r.scenes) std::printf("SCENE %s %d\n", k.c_str(), v);
    std::printf("end %.1f frames %lld saves %d touches %d\n", r.endClock, (long long)r.summary.frames, r.saves, r.playerTouches);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.summary.boards, 3);
    EXPECT_EQ(r.summary.strikes, 0);
    EXPECT_EQ(r.summary.gameOvers, 0);
    EXPECT_LT(r.endClock, config.seconds) << "the player did not stop after its boards";
    EXPECT_TRUE(r.badSaves.empty()) << r.badSaves.front();
}

}  // namespace
}  // namespace rv::test
