// Cost of the board: laying out a full board, a frame of a board that is rising (every tile
// growing, every puff of dust due), and a frame of the game's turn showing the path.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "GameDesign.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameSetup.h"
#include "LevelLoader.h"
#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

void setUpEngine() {
    static bool done = false;
    if (done) return;
    // The static flag limits setup to once per process, since every benchmark calls this and the
    // framework may run each function several times.
    done = true;
    rv::setLogQuiet(true);
    auto* director = rv::Director::getInstance();
    rv::GLView* view =
        rv::GLView::createWithRect("bench", rv::Rect(0, 0, GameDesign::kWidth, GameDesign::kHeight));
    GameSetup::useDesignResolution(view);
    director->setOpenGLView(view);
    // The asset root is set before the sheet is loaded, because the sheet is named without a
    // folder.
    GameSetup::useAssets(RUVANTA_DEFAULT_ASSETS);
    rv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("gameSheet.plist");
}

// Every cell placed; 20 path cells used with 3 double taps, 3 coin pieces.
LEVEL_DESC fullBoard() {
    LEVEL_DESC desc;
    // All 7 columns by 8 rows are filled, 56 tiles in total, so layout and drawing meet the full
    // grid.
    for (int col = 0; col < 7; ++col)
        for (int row = 0; row < 8; ++row) desc.tileGrid[col][row] = 1;
    desc.pieceGrid[0][0] = desc.pieceGrid[6][0] = desc.pieceGrid[6][7] = 1;
    desc.placed = 1;
    desc.interactive = 20;
    desc.doubletaps = 3;
    desc.perfecttreasures = 3;
    desc.piece1 = 3;
    desc.piece2 = 6;
    desc.piece3 = 9;
    return desc;
}

rv::Scene* freshScene() {
    auto* director = rv::Director::getInstance();
    // Resets the director first, so that scenes left by an earlier benchmark or iteration do not
    // add to the measured work.
    director->reset();
    rv::Scene* scene = rv::Scene::create();
    director->runWithScene(scene);
    return scene;
}

void BM_SetLayout(benchmark::State& state) {
    setUpEngine();
    LEVEL_DESC desc = fullBoard();
    rv::Scene* scene = freshScene();
    // A fixed seed makes drand48-style random choices repeat from run to run, which keeps timings
    // comparable.
    srand48(1);
    for (auto _ : state) {
        GameLevel* board = GameLevel::create();
        board->setLayout(&desc);
        scene->addChild(board);
        benchmark::DoNotOptimize(board);
        state.PauseTiming();
        scene->removeChild(board);
        // No frame runs in this loop, so the pool is drained by hand to let go of autoreleased
        // objects before the next board. Both this and the removal happen with the clock paused.
        rv::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetLayout);

void BM_RisingBoardFrame(benchmark::State& state) {
    setUpEngine();
    LEVEL_DESC desc = fullBoard();
    auto* director = rv::Director::getInstance();
    for (auto _ : state) {
        // Building the scene and board is left out of the timing, so an iteration measures just
        // the 72 frames that follow.
        state.PauseTiming();
        rv::Scene* scene = freshScene();
        GameLevel* board = GameLevel::create();
        board->setLayout(&desc);
        scene->addChild(board);
        state.ResumeTiming();
        // The first 1.2 s: the grow, and the dust going off at 0.8 s.
        for (int f = 0; f < 72; ++f) director->mainLoop(1.f / 60.f);
    }
    // The rate is frames per second, and inverting it gives seconds per frame: 10 iterations
    // taking 0.72 s are 720 frames, or 0.001 s each.
    state.counters["frame_us"] = benchmark::Counter(72.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RisingBoardFrame)->Unit(benchmark::kMillisecond);

void BM_ShowingPathFrame(benchmark::State& state) {
    setUpEngine();
    LEVEL_DESC desc = fullBoard();
    auto* director = rv::Director::getInstance();
    rv::Scene* scene = freshScene();
    GameLevel* board = GameLevel::create();
    board->setLayout(&desc);
    scene->addChild(board);
    // Runs 120 untimed frames, 2 s of game time, to get beyond the rising phase that the previous
    // benchmark measures.
    for (int f = 0; f < 120; ++f) director->mainLoop(1.f / 60.f);
    PlayerStats* stats = GameLayer::GetPlayerStats();
    int frames = 0;
    for (auto _ : state) {
        // The first pass starts the path whatever the turn flag says. Later, whenever the turn has
        // passed to the player, it is taken back and the next path is begun, so the timed frames
        // keep showing one.
        if (stats->isPlayerTurn() || frames == 0) {
            stats->isPlayerTurn(false);
            board->nextTileInPath(false);
        }
        director->mainLoop(1.f / 60.f);
        ++frames;
    }
}
BENCHMARK(BM_ShowingPathFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
