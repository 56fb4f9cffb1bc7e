#include "FirstScene.h"

#include "CreditsScreen.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "Screens.h"
#include "engine/base/Log.h"

rv::Scene* FirstScene::create(const std::string& name) {
    if (name == "game" || name == "idols") return Screens::create(name);
    if (name == "options") return OptionsMenu::createScene();
    if (name == "credits") return CreditsScreen::createScene();
    if (!name.empty()) rv::logW("FirstScene", "no \"" + name + "\" screen; starting at the main menu");
    return MainMenu::createScene();
}
