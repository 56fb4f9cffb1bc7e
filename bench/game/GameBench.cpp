// Cost of the game scene: building one (scenery, board, character, counters), a frame of the
// player's turn with everything idling, a frame right after a strike with the twenty rock falls
// in the air, and drawing the scene mid-play on the headless renderer (draw calls counted).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GameDesign.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameSetup.h"
#include "GameTile.h"
#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

// Each step advances the engine by this fixed time rather than by the wall clock, so a slow
// machine simulates the same frames as a fast one.
constexpr float kFrame = 1.f / 60.f;

// Every benchmark calls this first, and the library may enter a benchmark function several times
// while it settles on an iteration count. The static flag makes the later calls return at once, so
// the view and assets are set up once per process.
void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    rv::setLogQuiet(true);
    auto* director = rv::Director::getInstance();
    rv::GLView* view =
        rv::GLView::createWithRect("bench", rv::Rect(0, 0, GameDesign::kWidth, GameDesign::kHeight));
    GameSetup::useDesignResolution(view);
    director->setOpenGLView(view);
    GameSetup::useAssets(RUVANTA_DEFAULT_ASSETS);
    rv::FileUtils::getInstance()->setWritablePath("/tmp/ruvanta_game_bench");
    GameSetup::load(GameSetup::kSheets | GameSetup::kLevelData);
    GameLayer::GetPlayerStats()->tutorialsActive(false);
}

// Replaces whatever scene is running with a new game. The fixed seed restarts the drand48 family's
// sequence, so each call draws from the same random numbers. The cast is unchecked: it relies on
// the GameLayer being the scene's first child.
GameLayer* startGame() {
    auto* director = rv::Director::getInstance();
    director->reset();
    srand48(7);
    GameLayer::GetPlayerStats()->isPlayerTurn(false);
    GameLayer::GetPlayerStats()->currentDifficultyLevel(0);
    rv::Scene* scene = GameLayer::createScene();
    director->runWithScene(scene);
    return static_cast<GameLayer*>(scene->getChildren().front());
}

// Steps the engine until the layer awaits a tap, giving up after 600 frames, which is ten
// simulated seconds. The state is read before each step, so a layer that is already waiting is not
// advanced.
bool untilPlayerTurn(GameLayer* layer) {
    for (int i = 0; i < 60 * 10; ++i) {
        const int s = layer->getGameState();
        if (s == GameLayer::AWAIT_TAP || s == GameLayer::AWAIT_FIRST_OF_PAIR) return true;
        rv::Director::getInstance()->mainLoop(kFrame);
    }
    return false;
}

void BM_CreateAndEnterGameScene(benchmark::State& state) {
    setUpEngine();
    for (auto _ : state) {
        // The director's reset in startGame is inside the timed loop, so its cost counts along
        // with building the new scene.
        GameLayer* layer = startGame();
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK(BM_CreateAndEnterGameScene)->Unit(benchmark::kMicrosecond);

void BM_PlayersTurnFrame(benchmark::State& state) {
    setUpEngine();
    GameLayer* layer = startGame();
    if (!untilPlayerTurn(layer)) state.SkipWithError("the player's turn never came");
    for (auto _ : state) rv::Director::getInstance()->mainLoop(kFrame);
}
BENCHMARK(BM_PlayersTurnFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameAfterAStrike(benchmark::State& state) {
    setUpEngine();
    auto* director = rv::Director::getInstance();
    int frames = 0;
    GameLayer* layer = nullptr;
    for (auto _ : state) {
        // A fresh strike every 60 frames keeps the rocks falling through the measurement.
        if (frames % 60 == 0) {
            // Building the scene and waiting for the turn can take hundreds of frames, so the
            // clock stops for them. With 150 iterations this happens at frames 0, 60 and 120.
            state.PauseTiming();
            layer = startGame();
            if (!untilPlayerTurn(layer)) state.SkipWithError("the player's turn never came");
            layer->CrackTheTiles();
            state.ResumeTiming();
        }
        director->mainLoop(kFrame);
        ++frames;
    }
}
BENCHMARK(BM_FrameAfterAStrike)->Unit(benchmark::kMicrosecond);

void BM_DrawGameScene(benchmark::State& state) {
    setUpEngine();
    rv::RendererConfig config;
    config.headless = true;
    config.vsync = false;
    std::unique_ptr<rv::Renderer> renderer = rv::Renderer::create(config);
    if (!renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    GameLayer* layer = startGame();
    if (!untilPlayerTurn(layer)) state.SkipWithError("the player's turn never came");
    for (auto _ : state) {
        renderer->beginFrame(rv::Color4B(0, 0, 0, 255));
        rv::Director::getInstance()->drawScene(*renderer);
        renderer->flush();
    }
    // Plain counters are reported as given, not divided by the iteration count.
    state.counters["draw_calls"] = renderer->getDrawCallCount();
    state.counters["quads"] = renderer->getQuadCount();
}
BENCHMARK(BM_DrawGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
