// Launch and the life cycle driven frame by frame on the simulated clock, without a window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "AppDelegate.h"
#include "FMODWrapper.h"
#include "GameLayer.h"
#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"

namespace {

namespace fs = std::filesystem;

std::string runningLayer() {
    rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    return scene->getChildren().front()->getDescription();
}

TEST(AppDelegate, LaunchesThroughTheLogoPageAndFollowsTheLifeCycle) {
    char tmpl[] = "/tmp/rv_launch_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    rv::setLogQuiet(true);
    rv::FileUtils::getInstance()->setWritablePath(dir.string());
    rv::FileUtils::getInstance()->setAssetRoot(RUVANTA_DEFAULT_ASSETS);
    rv::Director* director = rv::Director::getInstance();
    director->reset();
    // A 1080 x 1920 phone: fixed height shows all 1024 points and ceil(1080 / 1.875) = 576 across.
    director->setOpenGLView(rv::GLView::createWithRect("test", rv::Rect(0, 0, 1080, 1920)));

    AppDelegate app;
    rv::LaunchOptions options;
    options.headless = true;
    options.now = 1710072000;
    app.setLaunchOptions(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    rv::GLView* view = director->getOpenGLView();
    EXPECT_EQ(view->getResolutionPolicy(), rv::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_FLOAT_EQ(view->getVisibleSize().height, 1024.f);
    EXPECT_FLOAT_EQ(view->getVisibleSize().width, 576.f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.875f);
    // Every screen is laid out for 576 to 768 points across: a 9:19.5 phone and a 16:9 window
    // get the nearest of them, letterboxed.
    EXPECT_FLOAT_EQ(view->designWidthFor(rv::Size(1170, 2532)), 576.f);
    EXPECT_FLOAT_EQ(view->designWidthFor(rv::Size(1280, 720)), 768.f);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(rv::FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{"SD", "Data", "Sound"}));

    // The menu comes on the frame the 0.25 s wait ends, not before.
    int frames = 0;
    director->mainLoop(0.f);
    EXPECT_EQ(runningLayer(), "TalveskLogoPage");
    while (runningLayer() == "TalveskLogoPage" && frames < 60) {
        director->mainLoop(1.f / 60.f);
        ++frames;
    }
    EXPECT_EQ(runningLayer(), "MainMenu");
    EXPECT_GE(director->getTotalTime(), 0.25 - 1e-6);
    EXPECT_LE(director->getTotalTime(), 0.25 + 2.0 / 60.0);

    PlayerStats* stats = GameLayer::GetPlayerStats();
    const fs::path save = dir / "playerdata.plist";
    ASSERT_TRUE(fs::exists(save));
    EXPECT_GE(stats->numDiffLevels(), 8);  // the level data came first
    EXPECT_EQ(stats->monkeyTimestamp(), 1710028800);  // --now is the Monkey's clock
    // The sound service was started with the volumes of the save just read, and, headless,
    // without a sound device.
    FMODWrapper* sound = FMODWrapper::getInstance();
    EXPECT_FLOAT_EQ(sound->getMusicVolume(), float(stats->musicVol()) / 100.f);
    EXPECT_FLOAT_EQ(sound->getSFXVolume(), float(stats->sfxVol()) / 100.f);
    EXPECT_TRUE(FMODWrapper::isSilent());

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // What is in the file when the game comes back is what it continues with.
    rv::ValueMap edited = stats->getSaveData();
    edited["musicVol"] = 80;
    ASSERT_TRUE(rv::FileUtils::getInstance()->writeValueMapToFile(edited, save.string()));
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(stats->musicVol(), 80);
    EXPECT_FLOAT_EQ(sound->getMusicVolume(), 0.8f);

    director->reset();
    rv::setLogQuiet(false);
    fs::remove_all(dir);
}

}  // namespace
