#pragma once
// The screens the front end opens but sits below: the game scene and the idol room are built on
// the menus' widgets and go back to the main menu, so the menus cannot include them. The
// application registers their makers at launch; the menus and the first scene open them by name.
#include <string>

namespace rv {
class Scene;
}

class ScreenRegistry {
public:
    using Maker = rv::Scene* (*)();

    // Registers (or replaces) the maker of `name`.
    static void add(const std::string& name, Maker make);
    // A new scene (autoreleased) from the maker of `name`; null when none is registered or the
    // maker fails.
    static rv::Scene* create(const std::string& name);
};
