#include "FirstScene.h"

#include "CreditsScreen.h"
#include "GameLayer.h"
#include "IdolRoom.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "engine/base/Log.h"

const std::vector<std::string>& FirstScene::images(const std::string& name) {
    if (name == "game") return GameLayer::images();
    if (name == "idols") return IdolRoom::images();
    if (name == "options") return OptionsMenu::images();
    if (name == "credits") return CreditsScreen::images();
    return MainMenu::images();
}

rv::Scene* FirstScene::create(const std::string& name) {
    if (name == "game") return GameLayer::createScene();
    if (name == "idols") return IdolRoom::createScene();
    if (name == "options") return OptionsMenu::createScene();
    if (name == "credits") return CreditsScreen::createScene();
    if (!name.empty()) rv::logW("FirstScene", "no \"" + name + "\" screen; starting at the main menu");
    return MainMenu::createScene();
}
