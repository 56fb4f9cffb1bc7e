#pragma once
// The screens the game opens by name: the table the menus open the screens above them from (the
// game scene and the idol room are built on the menus' widgets and go back to the main menu, so
// the menus cannot include them) and the one --scene starts in. The application fills it once
// (AppDelegate::registerScreens), before the command line is read, so a new screen is one row
// there.
#include <string>
#include <vector>

namespace rv {
class Scene;
}

class ScreenRegistry {
public:
    using Maker = rv::Scene* (*)();
    using ImageList = const std::vector<std::string>& (*)();

    // Registers the maker of `name` and the list of the images its scene draws; a name already
    // there keeps its place and takes the new maker.
    static void add(const std::string& name, Maker make, ImageList images);
    // The names registered, in the order they were first added.
    static const std::vector<std::string>& names();
    static bool has(const std::string& name);
    // A new scene (autoreleased) from the maker of `name`; null when none is registered or the
    // maker fails.
    static rv::Scene* create(const std::string& name);
    // The images the scene of `name` draws, to decode ahead of it; empty when none is registered.
    static const std::vector<std::string>& images(const std::string& name);
};
