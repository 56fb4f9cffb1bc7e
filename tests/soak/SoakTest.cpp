// The soak: 100 boards of headless autoplay at accuracy 0.9 under the sanitizers, with stray
// touches all over the screen in bursts of up to 20 a second and trips to the background at
// random moments. Nothing may be reported by the sanitizers, no log line may be of a kind the
// game should not produce, the save file must be whole after every save, and resident memory at
// the end must be within 5 % of what it was after board 20.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "AutoplayRun.h"
#include "support/TempDir.h"

// Resident memory is one of the soak's checks: a small quarantine, handed back to the system,
// keeps the address sanitizer's own caches from hiding (or faking) growth of the game's memory.
// Freed memory is still poisoned until 16 MiB of later frees push it out.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=500";
}

namespace rv::test {
namespace {

constexpr int kBoards = 100;
constexpr int kSettleBoard = 20;
constexpr double kClockBound = 40000;  // engine seconds; far more than 100 boards need

// Bursts of 5-20 taps a second lasting 0.5-2 s, 10-40 s apart; now and then a trip to the
// background of 0.05-3 s. Points cover the whole 768 x 1024 screen.
std::string strayInput(uint32_t seed, double until) {
    std::mt19937 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(3);
    double t = uniform(5, 20);
    double nextTrip = uniform(20, 120);
    while (t < until) {
        if (t >= nextTrip) {
            s << "at " << t << "\nbackground\n";
            t += uniform(0.05, 3.0);
            s << "at " << t << "\nforeground\n";
            nextTrip = t + uniform(20, 240);
        }
        const double rate = uniform(5, 20);
        const double end = t + uniform(0.5, 2.0);
        for (; t < end; t += 1.0 / rate)
            s << "at " << t << "\ntap " << uniform(0, 768) << ' ' << uniform(0, 1024) << '\n';
        t += uniform(10, 40);
    }
    return s.str();
}

// Log lines the game writes in a healthy run. Anything else (a missing asset, a failed save, a
// rejected level, a bank failure) is a fault.
bool expectedLogLine(const std::string& line) {
    for (const char* prefix : {"app renderer "})
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(Soak, HundredBoardsWithStrayTouchesAndBackgrounds) {
    TempDir dir;
    AutoplayRunConfig config;
    config.accuracy = 0.9;
    config.boards = kBoards;
    config.seconds = kClockBound;
    config.seed = 4242;
    config.writableDir = dir.path();
    config.script = strayInput(777, kClockBound);
    const AutoplayRunResult r = runAutoplay(config);

    std::printf(
        "soak: %d boards, %d strikes, %d game overs, gold %d, %lld frames, %.0f engine s; %d saves, %d "
        "player "
        "touches, %d stray touches, %d scene changes\n",
        r.summary.boards, r.summary.strikes, r.summary.gameOvers, r.summary.gold,
        static_cast<long long>(r.summary.frames), r.endClock, r.saves, r.playerTouches, r.otherTouches,
        r.sceneChanges);
    for (const auto& [scene, n] : r.scenes)
        std::printf("soak: scene %s entered %d times\n", scene.c_str(), n);

    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.summary.boards, kBoards) << "stopped at the clock bound";
    EXPECT_GT(r.summary.strikes, 0) << "accuracy 0.9 should strike now and then";
    EXPECT_GT(r.otherTouches, 100) << "the stray touches did not happen";
    EXPECT_GT(r.saves, kBoards) << "every board left saves the file";
    for (const std::string& bad : r.badSaves) ADD_FAILURE() << "bad save: " << bad;
    for (const std::string& line : r.logLines)
        if (!expectedLogLine(line)) ADD_FAILURE() << "unexpected log line: " << line;

    for (const auto& [board, bytes] : r.heapByBoard)
        if (board % 10 == 0)
            std::printf("soak: after board %3d resident %.1f MiB, live heap %.2f MiB\n", board,
                        double(r.residentByBoard.at(board)) / 1048576.0, double(bytes) / 1048576.0);
    ASSERT_TRUE(r.residentByBoard.count(kSettleBoard));
    const double settled = double(r.residentByBoard.at(kSettleBoard));
    const double end = double(r.residentByBoard.at(kBoards));
    std::printf("soak: resident %.1f MiB after board %d, %.1f MiB after board %d (%+.2f %%)\n",
                settled / 1048576.0, kSettleBoard, end / 1048576.0, kBoards,
                100.0 * (end - settled) / settled);
    EXPECT_LE(end, settled * 1.05) << "resident memory grew by more than 5 % after board " << kSettleBoard;
    EXPECT_GE(end, settled * 0.95) << "resident memory fell by more than 5 %: board " << kSettleBoard
                                   << " is no settled reference";
    // The sharper measure where the sanitizer counts the heap: what is still allocated.
    if (r.heapByBoard.count(kSettleBoard) && r.heapByBoard.count(kBoards)) {
        const double heap20 = double(r.heapByBoard.at(kSettleBoard));
        EXPECT_LE(double(r.heapByBoard.at(kBoards)), heap20 * 1.01)
            << "the live heap grows from board to board";
    }
}

}  // namespace
}  // namespace rv::test
