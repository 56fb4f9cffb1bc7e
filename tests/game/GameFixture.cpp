/*
 * Drives the game scene without a window loop of its own: frames are stepped by hand, touches and
 * keys go in through the Director's event dispatcher, and the trace callback gathers what happened
 * in traceLines for traced() to filter. The Director and the player stats are shared by the whole
 * process, so resetWorld puts them back for every test and can also be called again inside one. A
 * test that wants its own level, width or idols sets them after that reset and before it starts
 * the game.
 */
#include "GameFixture.h"

#include <cstdlib>
#include <filesystem>

#include "GameDesign.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameSetup.h"
#include "LevelLoader.h"
#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/KeyPress.h"
#include "support/TraceLines.h"

namespace {

// Writes the same LEVEL into four DifficultyGroup blocks, so the chosen difficulty does not change
// the board. The path attribute is filled from interactive as well: with interactive = 3 both read
// 3.
std::string levelXml(const TestLevel& level) {
    std::string s =
        "<?xml version=\"1.0\"?>\n<RV_DATA DifficultyLevels=\"4\" IdolCosts=\"0,10,20,30,40,50,60,70,80,90\" "
        "TreasureValue=\"1,3,5\" DiffCurve=\"100,200,300\">\n";
    std::string lv = "<LEVEL placed=\"1\" interactive=\"" + std::to_string(level.interactive) +
                     "\" doubletaps=\"" + std::to_string(level.doubletaps) + "\" path=\"" +
                     std::to_string(level.interactive) + "\" perfecttreasures=\"" +
                     std::to_string(level.perfecttreasures) + "\" piece1=\"" + std::to_string(level.piece1) +
                     "\" piece2=\"" + std::to_string(level.piece2) + "\" piece3=\"" +
                     std::to_string(level.piece3) + "\">\n";
    for (const auto& r : level.rows) lv += "<ROW>" + r + "</ROW>\n";
    for (const auto& p : level.coins) lv += "<PT>" + p + "</PT>\n";
    lv += "</LEVEL>\n";
    for (int g = 0; g < 4; ++g) s += "<DifficultyGroup>\n" + lv + "</DifficultyGroup>\n";
    return s + "</RV_DATA>\n";
}

}  // namespace

void GameFixture::SetUp() {
    GameSetup::useAssets(RUVANTA_DEFAULT_ASSETS);
    // The process id and the test name keep test processes running side by side out of each
    // other's folder.
    writableDir = (std::filesystem::temp_directory_path() /
                   ("ruvanta_game_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
    // Clears what a run that ended before TearDown may have left under the same name; a folder
    // that does not exist is no error here.
    std::filesystem::remove_all(writableDir);
    rv::FileUtils::getInstance()->setWritablePath(writableDir);

    // The flag is static, so the sheets are loaded once per process and have to stay usable across
    // the Director resets between tests.
    static bool sheetsLoaded = false;
    if (!sheetsLoaded) {
        GameSetup::load(GameSetup::kSheets);
        sheetsLoaded = true;
    }

    resetWorld();
    // The callback holds this fixture's pointer, so the trace has to be closed before the fixture
    // is destroyed; TearDown does that.
    rv::Trace::openCallback([this](const std::string& line) { traceLines.push_back(line); });
}

// The Director is reset first because the input mode and the view are then set on the fresh state.
// The layer pointer is dropped with the scene it came from.
void GameFixture::resetWorld() {
    rv::Director::getInstance()->reset();
    rv::Director::getInstance()->getEventDispatcher()->setInputMode(rv::EventDispatcher::InputMode::POINTER);
    setVisibleWidth(768.f);
    layer = nullptr;
    // Two random sources are seeded, and both need the fixed value: tests that play a board twice
    // and compare the runs rely on getting the same path after each reset.
    srand48(12345);
    GameLevel::seedShuffles(12345);
    PlayerStats* stats = GameLayer::GetPlayerStats();
    stats->isPlayerTurn(false);
    stats->tutorialsActive(false);
    stats->currentDifficultyLevel(0);
    stats->levelsCompletedThisPlay(0);
    stats->goldEarnedThisPlay(0);
    stats->numberOfCoinsCollected(0);
    stats->maxGoldEarned(0);
    stats->newIdolWasShown(false);
    // Clears the active and activeAtPlayStart flags too, so an idol switched on before this call
    // is lost.
    for (PlayerStats::IDOL& idol : stats->idols) idol = PlayerStats::IDOL{};
    stats->settings().reducedMotion(false);
    // At 60 frames a second, 750 ms is 45 frames, the number that pair timing tests count against.
    stats->settings().pairWindowMs(750);
    stats->settings().vibration(false);
    stats->settings().bestBoards(0);
    stats->settings().bestGold(0);
    stats->bestRun().playBegins();
    useLevel(TestLevel{});
    // Comes last so that lines traced by the reset itself do not show up in a test's counts.
    traceLines.clear();
}

void GameFixture::setVisibleWidth(float width) {
    rv::GLView* view = rv::GLView::createWithRect("game tests", rv::Rect(0, 0, width, GameDesign::kHeight));
    GameSetup::useDesignResolution(view);
    rv::Director::getInstance()->setOpenGLView(view);
}

void GameFixture::TearDown() {
    rv::Director::getInstance()->reset();
    rv::Trace::close();
    std::filesystem::remove_all(writableDir);
}

void GameFixture::useLevel(const TestLevel& level) {
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(LevelLoader::Instance()->loadFromText(levelXml(level), *GameLayer::GetPlayerStats()));
}

void GameFixture::frame(float dt) { rv::Director::getInstance()->mainLoop(dt); }

double GameFixture::now() const { return rv::Director::getInstance()->getTotalTime(); }

PlayerStats* GameFixture::stats() { return GameLayer::GetPlayerStats(); }

void GameFixture::runFor(double seconds) {
    // The small margin absorbs rounding in the summed frame times: without it, a sum just under
    // 1.0 after 60 frames would cost runFor(1.0) a 61st frame. Zero seconds runs no frame.
    const double end = now() + seconds - 1e-6;
    while (now() < end) frame();
}

// Gives every finger a new id and remembers it for touchEnd. Starting at id 1, a call with two
// points uses 1 and 2, and the next call goes on from 3.
void GameFixture::touchBegin(const std::vector<rv::Vec2>& points) {
    std::vector<rv::TouchInput::Point> batch;
    for (const rv::Vec2& p : points) {
        batch.push_back({nextTouchId, p});
        downIds.push_back(nextTouchId++);
    }
    rv::Director::getInstance()->getEventDispatcher()->dispatchTouches(rv::EventTouch::EventCode::BEGAN,
                                                                       batch);
}

// Lifts every finger still down in one batch, even if several touchBegin calls put them there.
// Each is released where the touch input last saw it, and an id it no longer knows is skipped.
void GameFixture::touchEnd() {
    std::vector<rv::TouchInput::Point> batch;
    rv::TouchInput& input = rv::Director::getInstance()->getEventDispatcher()->getTouchInput();
    for (int id : downIds)
        if (rv::Touch* t = input.getTouch(id)) batch.push_back({id, t->getLocation()});
    downIds.clear();
    if (!batch.empty())
        rv::Director::getInstance()->getEventDispatcher()->dispatchTouches(rv::EventTouch::EventCode::ENDED,
                                                                           batch);
}

void GameFixture::key(const char* name, bool pad) {
    rv::test::pressKey(name, pad, [this] { frame(); });
}

// The finger stays down for one frame, unlike in press(). No frame follows the release, so callers
// run one before checking effects that need it.
void GameFixture::tap(const std::vector<rv::Vec2>& points) {
    touchBegin(points);
    frame();
    touchEnd();
}

std::vector<std::string> GameFixture::traced(const std::string& what) const {
    return rv::test::tracedLines(traceLines, what);
}
