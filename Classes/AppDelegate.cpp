#include "AppDelegate.h"

#include <cstdlib>
#include <ctime>

#include "CreditsScreen.h"
#include "FMODWrapper.h"
#include "GameDesign.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameOptions.h"
#include "GameSetup.h"
#include "IdolRoom.h"
#include "OptionsMenu.h"
#include "PlayerStats.h"
#include "ScreenRegistry.h"
#include "TalveskLogoPage.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/StateDump.h"
#include "engine/render/GLView.h"

#ifndef RUVANTA_VERSION
#define RUVANTA_VERSION "0"
#endif
// The name of the game's desktop entry, which the window's class must match (the build sets it).
#ifndef RUVANTA_APP_ID
#define RUVANTA_APP_ID ""
#endif

void AppDelegate::declare() {
    rv::CommandLine::setProgram("ruvanta", RUVANTA_VERSION);
    rv::FileUtils::getInstance()->setDataFolderName("ruvanta");
    // --scene takes the registered names.
    registerScreens();
    GameOptions::declare();
}

AppDelegate::AppDelegate() {
    setTitle("Ruvanta");
    setWindowClass(RUVANTA_APP_ID);
    // Drawn at build time from the game's own tile, as the desktop and home-screen icons are.
    setWindowIcon("window_icon.png");
}

void AppDelegate::registerScreens() {
    ScreenRegistry::add("game", &GameLayer::createScene, &GameLayer::images);
    ScreenRegistry::add("idols", &IdolRoom::createScene, &IdolRoom::images);
    ScreenRegistry::add("options", &OptionsMenu::createScene, &OptionsMenu::images);
    ScreenRegistry::add("credits", &CreditsScreen::createScene, &CreditsScreen::images);
}

bool AppDelegate::applicationDidFinishLaunching() {
    registerScreens();
    rv::Director* director = rv::Director::getInstance();
    if (!director->getOpenGLView())
        director->setOpenGLView(rv::GLView::createWithRect(
            "Ruvanta", rv::Rect(0, 0, GameDesign::kWidth, GameDesign::kHeight), 1.f));

    // The host already seeded with the same value (--seed, else the launch time); seeding here
    // keeps the launch order the game was written with and makes the seed visible where it is used.
    srand48(getRandomSeed());
    GameLevel::seedShuffles(static_cast<uint32_t>(getRandomSeed()));

    // Read when the settings file is; a player whose file says nothing gets what the system asks.
    GameLayer::GetPlayerStats()->settings().setSystemPrefersReducedMotion(
        rv::PlatformBackend::prefersReducedMotion());

    const rv::LaunchOptions& options = getLaunchOptions();
    // Headless and muted runs never touch the sound card; the sound service starts later.
    FMODWrapper::setSilent(options.headless || options.mute);
    if (options.now) {
        const int64_t now = *options.now;
        GameLayer::GetPlayerStats()->setClock([now] { return now; });
    }

    GameSetup::useDesignResolution(director->getOpenGLView());
    GameSetup::useAssets();
    setLetterboxImage(GameDesign::kLetterboxImage);
    director->setAnimationInterval(1.0 / 60.0);

    // Until a game scene takes over the dump: no turn, no board, the player stats.
    rv::StateDump::setGameWriter([](rv::JsonWriter& json) {
        json.nullField("gameState");
        json.field("inputLocked", false);
        json.key("stats");
        GameLayer::GetPlayerStats()->writeJson(json);
        json.nullField("board");
    });

    director->runWithScene(TalveskLogoPage::createScene());
    autoPlayer = AutoPlayer::fromLaunchOptions(options, getRandomSeed());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    rv::Director::getInstance()->stopAnimation();
    FMODWrapper::getInstance()->PauseAll();
    PlayerStats* stats = GameLayer::GetPlayerStats();
    // During the logo page's first quarter second the save file has not been read yet: saving
    // then would write the initial values over the player's progress.
    if (!stats->hasLoaded()) {
        rv::logD("AppDelegate", "background before the save file was read: nothing saved");
        return;
    }
    stats->UpdatePlayerData();
}

void AppDelegate::applicationWillEnterForeground() {
    rv::Director::getInstance()->startAnimation();
    FMODWrapper::getInstance()->UnpauseAll();
    PlayerStats* stats = GameLayer::GetPlayerStats();
    // Likewise: the logo page reads the file when its time comes. Reading it now would take a
    // missing file (a new player) as the progress and the logo page would then save zeros.
    if (!stats->hasLoaded()) {
        rv::logD("AppDelegate", "foreground before the save file was read: nothing loaded");
        return;
    }
    stats->LoadPlayerData();
    // The file may hold other volumes than memory did.
    GameSetup::applyVolumes();
}
