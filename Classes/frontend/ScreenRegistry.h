#pragma once
// The screens the front end opens but sits below: the game scene and the idol room are built on
// the menus' widgets and go back to the main menu, so the menus cannot include them. The
// application registers their makers at launch; the menus and the first scene open them by name.
#include <string>
#include <vector>

namespace rv {
class Scene;
}

class ScreenRegistry {
public:
    using Maker = rv::Scene* (*)();
    using ImageList = const std::vector<std::string>& (*)();

    // Registers (or replaces) the maker of `name` and the list of the images its scene draws.
    static void add(const std::string& name, Maker make, ImageList images);
    // A new scene (autoreleased) from the maker of `name`; null when none is registered or the
    // maker fails.
    static rv::Scene* create(const std::string& name);
    // The images the scene of `name` draws, to decode ahead of it; empty when none is registered.
    static const std::vector<std::string>& images(const std::string& name);
};
