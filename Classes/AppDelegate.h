#pragma once
// The game's side of the application life cycle: launch, background, foreground. Its only state
// is the built-in player of --autoplay; everything else lives in the engine singletons and the
// player stats.
#include <memory>

#include "AutoPlayer.h"
#include "engine/platform/Application.h"

class AppDelegate : public rv::Application {
  public:
    // The screens the game opens by name (ScreenRegistry): the menus the ones above them (the
    // game scene, the idol room), --scene any of them. Done before the command line is read, at
    // launch, and by test fixtures that open those screens from a menu.
    static void registerScreens();
    // Names the program ("ruvanta", its version) and its data folder, registers the screens and
    // adds the game's command-line options; before the command line is parsed.
    static void declare();

    AppDelegate();

    // View, seeding, whether to make sound, design resolution, search paths, frame interval,
    // then the logo page.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, pauses all sound and saves the player state.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, resumes sound and reloads the player state from the save file
    // (the sound service takes its volumes).
    void applicationWillEnterForeground() override;

    // The --autoplay player, or null; it prints its summary when destroyed at exit.
    AutoPlayer* getAutoPlayer() const { return autoPlayer.get(); }

protected:
    std::unique_ptr<AutoPlayer> autoPlayer;
};
