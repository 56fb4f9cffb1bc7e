#include "FirstScene.h"

#include "CreditsScreen.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "ScreenRegistry.h"
#include "engine/base/Log.h"

const std::vector<std::string>& FirstScene::names() {
    static const std::vector<std::string> list = {"game", "idols", "options", "credits"};
    return list;
}

const std::vector<std::string>& FirstScene::images(const std::string& name) {
    if (name == "game" || name == "idols") return ScreenRegistry::images(name);
    if (name == "options") return OptionsMenu::images();
    if (name == "credits") return CreditsScreen::images();
    return MainMenu::images();
}

rv::Scene* FirstScene::create(const std::string& name) {
    if (name == "game" || name == "idols") return ScreenRegistry::create(name);
    if (name == "options") return OptionsMenu::createScene();
    if (name == "credits") return CreditsScreen::createScene();
    if (!name.empty()) rv::logW("FirstScene", "no \"" + name + "\" screen; starting at the main menu");
    return MainMenu::createScene();
}
