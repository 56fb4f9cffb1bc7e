#pragma once
// The screen the logo page hands over to: the main menu, or the one --scene names (any screen of
// the ScreenRegistry: "game", "idols", "options", "credits").
#include <string>
#include <vector>

namespace rv {
class Scene;
}

class FirstScene {
public:
    // A new scene (autoreleased). An empty name is the main menu; any other name logs one line and
    // gives the main menu too.
    static rv::Scene* create(const std::string& name);
    // The names create() knows besides the main menu (the registry's), in the order --help lists
    // them.
    static const std::vector<std::string>& names();
    // The images of the screen `name` stands for.
    static const std::vector<std::string>& images(const std::string& name);
};
