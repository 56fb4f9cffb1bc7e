/*
 * Puts the engine and game singletons into a known state before each test and lets the test drive
 * them by hand. SetUp points file access at a scratch folder, loads the shared data, resets the
 * director and the stats, and opens the trace as its last step; TearDown undoes this. Game time
 * moves only through frame(), which the timed helpers and the key and tap helpers call, while
 * down(), move() and up() deliver their event at once without a frame.
 */
#include "FrontendFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "AppDelegate.h"
#include "FMODWrapper.h"
#include "GameDesign.h"
#include "GameLayer.h"
#include "GameSetup.h"
#include "MainMenu.h"
#include "PlayerStats.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/KeyPress.h"
#include "support/TraceLines.h"

namespace {

void dispatch(rv::EventTouch::EventCode phase, int id, rv::Vec2 p) {
    rv::Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {{id, p}});
}

}  // namespace

void FrontendFixture::SetUp() {
    GameSetup::useAssets(RUVANTA_DEFAULT_ASSETS);
    // Process id and test name keep test processes running side by side out of each other's files.
    // The folder is emptied first, since an id can be reused after a run that never reached
    // TearDown.
    writableDir = (std::filesystem::temp_directory_path() /
                   ("ruvanta_frontend_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
    std::filesystem::remove_all(writableDir);
    rv::FileUtils::getInstance()->setWritablePath(writableDir);

    // Shared by every test in the process: the sheets, the level data and the screen registration
    // are done once and outlive each director reset.
    static bool loaded = false;
    if (!loaded) {
        GameSetup::load(GameSetup::kSheets | GameSetup::kLevelData);
        AppDelegate::registerScreens();
        loaded = true;
    }

    rv::Director::getInstance()->reset();
    rv::GLView* view =
        rv::GLView::createWithRect("frontend tests", rv::Rect(0, 0, GameDesign::kWidth, GameDesign::kHeight));
    GameSetup::useDesignResolution(view);
    rv::Director::getInstance()->setOpenGLView(view);
    // A fixed seed makes code that draws from the drand48 family see the same sequence in each
    // test.
    srand48(4242);

    // No save file yet: the load gives the initial values and sorts the idols by price.
    PlayerStats* s = stats();
    s->LoadPlayerData();
    s->musicVol(50);
    s->sfxVol(50);
    s->numberOfCoinsCollected(0);
    s->currentDifficultyLevel(0);
    s->newIdolWasShown(false);
    s->tutorialsActive(false);
    s->settings().reducedMotion(false);
    s->settings().pairWindowMs(750);
    s->settings().vibration(false);
    s->settings().bestBoards(0);
    s->settings().bestGold(0);
    s->bestRun().playBegins();
    rv::Director::getInstance()->getEventDispatcher()->setInputMode(rv::EventDispatcher::InputMode::POINTER);
    s->showSingleClickTutorial(false);
    s->showDoubleClickTutorial(false);
    s->showCoinClickTutorial(false);
    for (PlayerStats::IDOL& idol : s->idols) {
        idol.active = idol.available = idol.activeAtPlayStart = idol.notified = false;
    }
    FMODWrapper::getInstance()->StopGameMusic();
    // By default the menu opens without its intro; a test that wants the video lowers this flag
    // before it enters.
    MainMenu::_introVideoHasPlayed = true;

    // Opened last, so the lines of the set-up itself are not collected. The callback holds this
    // fixture, so TearDown has to close the trace before the object goes.
    rv::Trace::openCallback([this](const std::string& line) { traceLines.push_back(line); });
}

void FrontendFixture::TearDown() {
    rv::Director::getInstance()->reset();
    FMODWrapper::getInstance()->StopGameMusic();
    rv::Trace::close();
    std::filesystem::remove_all(writableDir);
}

PlayerStats* FrontendFixture::stats() { return GameLayer::GetPlayerStats(); }

// When another scene is already running, the new one takes over only at the end of a frame, so the
// layer returned here can still be the old one. Reset the director first, or run a frame and ask
// screen() again.
rv::Node* FrontendFixture::run(rv::Scene* scene) {
    if (!scene) return nullptr;
    rv::Director::getInstance()->runWithScene(scene);
    return screen();
}

rv::Node* FrontendFixture::screen() {
    rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

std::string FrontendFixture::screenName() {
    rv::Node* s = screen();
    return s ? s->getDescription() : "";
}

void FrontendFixture::frame(float dt) { rv::Director::getInstance()->mainLoop(dt); }

double FrontendFixture::now() { return rv::Director::getInstance()->getTotalTime(); }

void FrontendFixture::runFor(double seconds) {
    // The small slack stops rounding in the summed frame times from costing an extra frame: 0.5 s
    // is 30 frames of 1/60 s, not 31.
    const double end = now() + seconds - 1e-6;
    while (now() < end) frame();
}

void FrontendFixture::down(int id, rv::Vec2 p) { dispatch(rv::EventTouch::EventCode::BEGAN, id, p); }
void FrontendFixture::move(int id, rv::Vec2 p) { dispatch(rv::EventTouch::EventCode::MOVED, id, p); }
void FrontendFixture::up(int id, rv::Vec2 p) { dispatch(rv::EventTouch::EventCode::ENDED, id, p); }

void FrontendFixture::key(const char* name, bool pad) {
    rv::test::pressKey(name, pad, [this] { frame(); });
}

void FrontendFixture::tap(const std::vector<rv::Vec2>& points) {
    std::vector<rv::TouchInput::Point> batch;
    // Fresh ids, counted up from 100, keep taps apart from each other and from the low ids a test
    // may pass to down(). The release reuses the same batch, so each end matches its begin.
    for (const rv::Vec2& p : points) batch.push_back({nextTapId++, p});
    rv::EventDispatcher* dispatcher = rv::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouches(rv::EventTouch::EventCode::BEGAN, batch);
    frame();
    dispatcher->dispatchTouches(rv::EventTouch::EventCode::ENDED, batch);
}

std::vector<std::string> FrontendFixture::traced(const std::string& what) const {
    return rv::test::tracedLines(traceLines, what);
}
