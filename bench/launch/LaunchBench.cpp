// Launch to the main menu, headless, as a player's launch is: the game binary started as a new
// process, through the logo page (sheet decoding, level data, save file, sound banks) to the
// frame on which the main menu becomes the running scene, then quit. Measured per process, wall
// clock, with a save file already there (Arg 0) and as a first launch into an empty folder
// (Arg 1).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

int runGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(RUVANTA_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, RUVANTA_BINARY, &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string freshDir() {
    std::string pattern = "/tmp/ruvanta-launch-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

std::vector<std::string> gameArgs(const std::string& dir, double seconds) {
    char s[32];
    std::snprintf(s, sizeof s, "%.4f", seconds);
    return {"--headless", "--mute",         "--seed", "1",         "--now",
            "1700000000", "--writable-dir", dir,      "--seconds", s};
}

// The engine clock at which the main menu became the running scene, from one traced run.
double menuClock() {
    static double clock = [] {
        const std::string dir = freshDir();
        std::vector<std::string> args = gameArgs(dir, 10.0);
        args.push_back("--trace");
        args.push_back(dir + "/trace");
        if (runGame(args) != 0) return -1.0;
        std::ifstream trace(dir + "/trace");
        double t = -1;
        std::string rest;
        for (double at; trace >> at && std::getline(trace, rest);)
            if (rest == " scene MainMenu") {
                t = at;
                break;
            }
        std::filesystem::remove_all(dir);
        return t;
    }();
    return clock;
}

void BM_LaunchToMainMenu(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const double until = menuClock();
    if (until < 0) {
        state.SkipWithError("the game did not reach the main menu");
        return;
    }
    const bool firstLaunch = state.range(0) == 1;
    std::string dir = freshDir();
    if (!firstLaunch) runGame(gameArgs(dir, until));  // leaves a save file behind
    for (auto _ : state) {
        if (firstLaunch) {
            state.PauseTiming();
            std::filesystem::remove_all(dir);
            dir = freshDir();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const int status = runGame(gameArgs(dir, until));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0) {
            state.SkipWithError("the game failed");
            break;
        }
    }
    state.counters["menu_at_engine_s"] = until;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LaunchToMainMenu)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
