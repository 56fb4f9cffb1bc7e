#pragma once
// The game's side of the application life cycle: launch, background, foreground. No state of
// its own; everything it touches lives in the engine singletons and the player stats.
#include "engine/platform/Application.h"

class AppDelegate : public rv::Application {
public:
    static constexpr float kDesignWidth = 768.f;
    static constexpr float kDesignHeight = 1024.f;

    // View, seeding, design resolution, search paths, frame interval, then the logo page.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, pauses all sound and saves the player state.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, resumes sound and reloads the player state from the save file.
    void applicationWillEnterForeground() override;
};
