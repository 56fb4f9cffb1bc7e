// Headless autoplay speed: the whole game in this process as `ruvanta --headless --autoplay=0.9`
// runs it (real application loop, delegate, scenes and touch input, no trace), from a fresh
// save through 30 completed boards. Reported as engine seconds played per wall-clock second.
// The game runs once per process, so this is a single measured iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "GameOptions.h"
#include "AutoPlayer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace {

constexpr int kBoards = 30;

class BenchApp : public AppDelegate {
  public:
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        player = AutoPlayer::fromLaunchOptions(getLaunchOptions(), getRandomSeed());
        return true;
    }
    std::unique_ptr<AutoPlayer> player;
};

void BM_AutoplaySpeed(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rv::setLogQuiet(true);
    std::string dir = "/tmp/ruvanta-autoplay-bench-XXXXXX";
    if (!mkdtemp(dir.data())) std::abort();
    double engineSeconds = 0, wallSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        BenchApp app;
        rv::LaunchOptions o;
        o.headless = true;
        o.mute = true;
        o.assetsDir = RUVANTA_DEFAULT_ASSETS;  // the benchmark does not sit beside the build's assets
        o.seed = 9;
        o.now = 1700000000;
        o.writableDir = dir;
        GameOptions game;
        game.autoplay = true;
        game.autoplayAccuracy = 0.9;
        game.boards = kBoards;
        game.applyTo(o);
        o.seconds = 20000;
        app.setLaunchOptions(o);
        const auto start = std::chrono::steady_clock::now();
        const int status = app.run();
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wallSeconds);
        engineSeconds = rv::Director::getInstance()->getTotalTime();
        if (app.player) frames = app.player->summary().frames;
        if (status != 0 || !app.player || app.player->summary().boards != kBoards)
            state.SkipWithError("autoplay did not complete its boards");
        app.player.reset();
    }
    state.counters["engine_s"] = engineSeconds;
    state.counters["frames"] = double(frames);
    state.counters["x_real_time"] = wallSeconds > 0 ? engineSeconds / wallSeconds : 0;
    state.counters["frames_per_s"] = wallSeconds > 0 ? double(frames) / wallSeconds : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplaySpeed)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
