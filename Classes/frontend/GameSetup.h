#pragma once
// The game's start-up, written once: the launch runs it (the application delegate the asset
// paths and the view, the logo page the loading), and so do the test fixtures and the benches
// that stand the game up without a launch, each taking the steps it needs.
#include <string>

namespace rv {
class GLView;
}

class GameSetup {
  public:
    // What load() does, in this order.
    enum Step : unsigned {
        kSheets = 1u << 0,     // every sprite sheet's frame list (the images decode per screen)
        kLevelData = 1u << 1,  // the level data file, which fills in the difficulty curve, the
                               // idol prices and the treasure values of the player stats
        kSaveFile = 1u << 2,   // the save file, made from the initial values when missing, read;
                               // then the settings file (comfort settings, the best run), read
        kSound = 1u << 3,      // the sound service and its banks
        kEverything = kSheets | kLevelData | kSaveFile | kSound,
    };

    // The asset search paths (GameDesign::searchPaths) under `assetRoot`, or under the root the
    // engine already has (the built Resources, or --assets) when it is empty.
    static void useAssets(const std::string& assetRoot = {});
    // The design resolution on `view`: all of the 1024-point height shows, the width is what the
    // view's shape allows within the widths the screens are laid out for (GameDesign), letterboxed
    // beyond them; one design point per content point.
    static void useDesignResolution(rv::GLView* view);
    // The steps asked for (a combination of Step). Each may run more than once: the level data
    // and the sound service are made once per process, sheets and the save are read again.
    // Starting the sound service also gives it the player's volumes.
    static void load(unsigned steps);
    // The player stats' music and effects volumes to the sound service, which never reads them
    // itself: after a load (the launch, the return to the foreground) and when the main menu is
    // built. The options' sliders tell it each change as it happens.
    static void applyVolumes();
};
