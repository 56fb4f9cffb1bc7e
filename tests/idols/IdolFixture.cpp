/*
 * Puts the shared Director, player stats, Idol flag and trace callback into a known state before a
 * test, then lets the test drive them step by step. SetUp has to run before the helpers, which
 * rely on its view, sheets and stats. Here time moves only through frame(), which run, runFor and
 * tap all end up calling, while touches go straight to the Director's event dispatcher between
 * frames.
 */
#include "IdolFixture.h"

#include <cstdlib>

#include "GameDesign.h"
#include "GameLayer.h"
#include "GameSetup.h"
#include "Idol.h"
#include "IdolRoom.h"
#include "PlayerStats.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/TraceLines.h"

namespace {

}  // namespace

void IdolFixture::SetUp() {
    // Tests never touch a sound card: machines without one would log a device failure.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Decoded inline: with worker threads, LeakSanitizer's check at exit now and then crashes in
    // its own thread tracer once the drawing test has started the GL driver's threads.
    rv::TextureCache::current()->setDecodeWorkers(1);
    GameSetup::useAssets(RUVANTA_DEFAULT_ASSETS);
    writable = std::make_unique<rv::test::TempDir>();
    rv::FileUtils::getInstance()->setWritablePath(writable->path());

    // Static, so the first test in the process loads the sheets and later ones reuse them.
    static bool sheetsLoaded = false;
    if (!sheetsLoaded) {
        GameSetup::load(GameSetup::kSheets);
        sheetsLoaded = true;
    }

    rv::Director* director = rv::Director::getInstance();
    director->reset();
    rv::GLView* view =
        rv::GLView::createWithRect("idol tests", rv::Rect(0, 0, GameDesign::kWidth, GameDesign::kHeight));
    GameSetup::useDesignResolution(view);
    director->setOpenGLView(view);

    // A fixed seed makes draws from the drand48 family repeat in each test.
    srand48(4242);
    Idol::_windowIsVisible = false;
    PlayerStats& s = stats();
    // Set before getMonkeyLevel below, which would otherwise draw for the real day.
    s.setClock([] { return kNow; });
    s.numberOfCoinsCollected(0);
    s.maxGoldEarned(0);
    s.levelsCompletedThisPlay(0);
    for (int id = 0; id < kIdolCount; ++id) {
        s.idols[size_t(id)] = PlayerStats::IDOL{};
        // Idol 0 costs 100, idol 3 costs 130.
        s.idols[size_t(id)].cost = 100 + 10 * id;
    }
    // Today's Monkey level drawn now, so that no test sees a new day.
    s.getMonkeyLevel();

    traceLines.clear();
    rv::Trace::openCallback([this](const std::string& line) { traceLines.push_back(line); });
}

void IdolFixture::TearDown() {
    rv::Director::getInstance()->reset();
    // The callback captures this fixture, so it must go before the fixture does; closing after the
    // reset keeps the vector alive for lines traced during it.
    rv::Trace::close();
    Idol::_windowIsVisible = false;
}

PlayerStats& IdolFixture::stats() const { return *GameLayer::GetPlayerStats(); }

void IdolFixture::run(rv::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    rv::Director* director = rv::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    frame();
}

// Null when there is no scene, no child, or a first child of another type, so callers check it.
IdolRoom* IdolFixture::openRoom() {
    run(IdolRoom::createScene());
    rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<IdolRoom*>(scene->getChildren().front());
}

void IdolFixture::frame() { rv::Director::getInstance()->mainLoop(kFrame); }

void IdolFixture::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void IdolFixture::runFor(double seconds) {
    // The margin absorbs clock rounding: 0.5 s is 30 frames, and a sum just short of it would add
    // a 31st.
    const double end = now() + seconds - 1e-6;
    while (now() < end) frame();
}

double IdolFixture::now() const { return rv::Director::getInstance()->getTotalTime(); }

void IdolFixture::touchDown(const rv::Vec2& p) {
    // touchUp ends only the latest id, so a second press before it leaves the first finger down.
    downId = nextTouchId++;
    rv::Director::getInstance()->getEventDispatcher()->dispatchTouches(rv::EventTouch::EventCode::BEGAN,
                                                                       {{downId, p}});
}

void IdolFixture::touchUp() {
    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    if (rv::Touch* t = events->getTouchInput().getTouch(downId))
        events->dispatchTouches(rv::EventTouch::EventCode::ENDED, {{downId, t->getLocation()}});
}

// No frame follows the release, so frames counted after a tap start from zero.
void IdolFixture::tap(const rv::Vec2& p) {
    touchDown(p);
    frame();
    touchUp();
}

rv::Vec2 IdolFixture::centreOf(const rv::Node* node) {
    const rv::Size size = node->getContentSize();
    return node->convertToWorldSpace(rv::Vec2(size.width / 2.f, size.height / 2.f));
}

std::vector<std::string> IdolFixture::traced(const std::string& what) const {
    return rv::test::tracedLines(traceLines, what);
}
