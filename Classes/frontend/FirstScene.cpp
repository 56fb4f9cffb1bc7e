#include "FirstScene.h"

#include "CreditsScreen.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "ScreenRegistry.h"
#include "engine/base/Log.h"

namespace {

// The screens --scene names, in the order --help lists them. The game scene and the idol room sit
// above the front end and have no maker here: they come from the screen registry.
struct Screen {
    const char* name;
    ScreenRegistry::Maker make;
    ScreenRegistry::ImageList images;
};
const Screen kScreens[] = {
    {"game", nullptr, nullptr},
    {"idols", nullptr, nullptr},
    {"options", &OptionsMenu::createScene, &OptionsMenu::images},
    {"credits", &CreditsScreen::createScene, &CreditsScreen::images},
};

const Screen* find(const std::string& name) {
    for (const Screen& screen : kScreens)
        if (name == screen.name) return &screen;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& FirstScene::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const Screen& screen : kScreens) out.emplace_back(screen.name);
        return out;
    }();
    return list;
}

const std::vector<std::string>& FirstScene::images(const std::string& name) {
    const Screen* screen = find(name);
    if (!screen) return MainMenu::images();
    return screen->images ? screen->images() : ScreenRegistry::images(name);
}

rv::Scene* FirstScene::create(const std::string& name) {
    if (const Screen* screen = find(name)) return screen->make ? screen->make() : ScreenRegistry::create(name);
    if (!name.empty()) rv::logW("FirstScene", "no \"" + name + "\" screen; starting at the main menu");
    return MainMenu::createScene();
}
