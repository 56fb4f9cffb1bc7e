/*
 * Stands up global engine state before each test and clears it afterwards, because the Director,
 * the PlayerStats and the trace sink are shared by the whole process. A test moves time forward
 * with frames() or seconds(), and what the board then does ends up in two recordings, `trace` and
 * `events`, which traced() and eventsNamed() filter by kind or name. makeLevel() turns a drawn
 * grid into the level description that a board is laid out from.
 */
#pragma once
// Headless board tests: a clean Director with a 768 x 1024 view (or another visible width),
// the built Resources as asset root, "gameSheet.plist" in the frame cache, a running scene, the
// trace and every board event recorded, and frames of exactly 1/60 s.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CustomEvents.h"
#include "GameDesign.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameSetup.h"
#include "LevelLoader.h"
#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

namespace boardtest {

constexpr float kFrame = 1.f / 60.f;

struct Recorded {
    std::string name;
    // The pointer exactly as dispatched, for comparing identity; it does not keep its target
    // alive.
    void* userData;
    double time;
};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two separate generators need seeding: lrand48() and the board's own shuffles. Fixed
        // seeds make every run lay out the same board.
        srand48(12345);
        GameLevel::seedShuffles(12345);
        rv::setLogQuiet(true);
        auto* director = rv::Director::getInstance();
        director->reset();
        setVisibleWidth(GameDesign::kWidth);
        GameSetup::useAssets(RUVANTA_DEFAULT_ASSETS);
        rv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("gameSheet.plist");
        // A failure here ends SetUp early and gtest skips the test body, so `scene` and `layer`
        // are still null when TearDown runs.
        ASSERT_TRUE(rv::SpriteFrameCache::getInstance()->hasSpriteFrame("glow_00.png"))
            << "the built Resources lack gameSheet.plist (build the assets target)";

        // The stats outlive a test, and active idols change how a board is laid out, so both the
        // turn and the idols start cleared.
        PlayerStats* stats = GameLayer::GetPlayerStats();
        stats->isPlayerTurn(false);
        for (auto& idol : stats->idols) idol.active = false;

        // Opened before the scene runs, so lines traced from its start are kept. The callback
        // captures the fixture and must be closed before the fixture goes.
        rv::Trace::openCallback([this](const std::string& line) { trace.push_back(line); });
        scene = rv::Scene::create();
        director->runWithScene(scene);
        layer = rv::Layer::create();
        scene->addChild(layer);
        for (const char* name :
             {CustomEvents::kTileSelected, CustomEvents::kCoinPieceGrabbed, CustomEvents::kPathComplete,
              CustomEvents::kGameOver, CustomEvents::kEagleIdolDone}) {
            director->getEventDispatcher()->addCustomEventListener(name, [this](rv::EventCustom* e) {
                // Stamped with the same clock as now(), so a test can compare the two for
                // equality.
                events.push_back({e->getEventName(), e->getUserData(), rv::Director::getInstance()->getTotalTime()});
            });
        }
    }

    void TearDown() override {
        // Closed ahead of the reset, so nothing traced during the reset reaches `trace`.
        rv::Trace::close();
        rv::Director::getInstance()->reset();
        GameLayer::GetPlayerStats()->isPlayerTurn(false);
        for (auto& idol : GameLayer::GetPlayerStats()->idols) idol.active = false;
        rv::setLogQuiet(false);
    }

    // A fixed-height view whose visible width is `width` design points.
    void setVisibleWidth(float width) {
        rv::GLView* view = rv::GLView::createWithRect("board", rv::Rect(0, 0, width, GameDesign::kHeight));
        GameSetup::useDesignResolution(view);
        rv::Director::getInstance()->setOpenGLView(view);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rv::Director::getInstance()->mainLoop(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame: 0.8 s gives 48.5, cut to 48, even if the product
    // falls slightly under 48.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    double now() const { return rv::Director::getInstance()->getTotalTime(); }

    static PlayerStats& stats() { return *GameLayer::GetPlayerStats(); }

    // Events of one name, in order.
    std::vector<Recorded> eventsNamed(const std::string& name) const {
        std::vector<Recorded> out;
        for (const auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }

    // Trace lines of one kind as (time, detail).
    std::vector<std::pair<double, std::string>> traced(const std::string& kind) const {
        std::vector<std::pair<double, std::string>> out;
        for (const auto& line : trace) {
            // A line reads "time kind detail": "1.5 touch began 3" asked for as "touch" yields
            // (1.5, "began 3").
            auto first = line.find(' ');
            if (first == std::string::npos) continue;
            std::string rest = line.substr(first + 1);
            // The trailing space demands the whole kind, so "sound" does not match "sounds x"; a
            // kind with nothing after it is skipped.
            if (rest.rfind(kind + " ", 0) != 0) continue;
            out.emplace_back(std::atof(line.substr(0, first).c_str()), rest.substr(kind.size() + 1));
        }
        return out;
    }

    rv::Scene* scene = nullptr;
    rv::Layer* layer = nullptr;  // where tests hang sheets and boards
    std::vector<std::string> trace;
    std::vector<Recorded> events;
};

// A level description drawn as 8 rows of 7 characters: '.' hole, '#' placed stone, 'c' coin cell
// on a stone, 'o' coin cell without a stone.
inline LEVEL_DESC makeLevel(std::initializer_list<const char*> rows, int interactive, int doubletaps,
                            int perfecttreasures = 0, int piece1 = 0, int piece2 = 0, int piece3 = 0) {
    LEVEL_DESC desc;
    int row = 0;
    for (const char* line : rows) {
        // A short row stops at its terminator, and its remaining cells keep the description's
        // defaults.
        for (int col = 0; col < 7 && line[col]; ++col) {
            char c = line[col];
            // Grids are indexed column first. "#o" as row 0 sets tileGrid[0][0] and
            // pieceGrid[1][0]; 'c' sets both grids, and any other character sets neither.
            desc.tileGrid[col][row] = (c == '#' || c == 'c') ? 1 : 0;
            desc.pieceGrid[col][row] = (c == 'c' || c == 'o') ? 1 : 0;
        }
        ++row;
    }
    desc.placed = 1;
    desc.interactive = interactive;
    desc.doubletaps = doubletaps;
    desc.perfecttreasures = perfecttreasures;
    desc.piece1 = piece1;
    desc.piece2 = piece2;
    desc.piece3 = piece3;
    return desc;
}

}  // namespace boardtest
