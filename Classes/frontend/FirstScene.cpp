/*
 * Opens the screen registered under a given name, with the main menu standing in for both images
 * and scene when the name is unknown.
 */
#include "FirstScene.h"

#include "MainMenu.h"
#include "ScreenRegistry.h"
#include "engine/base/Log.h"

const std::vector<std::string>& FirstScene::names() { return ScreenRegistry::names(); }

const std::vector<std::string>& FirstScene::images(const std::string& name) {
    return ScreenRegistry::has(name) ? ScreenRegistry::images(name) : MainMenu::images();
}

rv::Scene* FirstScene::create(const std::string& name) {
    if (ScreenRegistry::has(name)) return ScreenRegistry::create(name);
    // An empty name falls back without a warning.
    if (!name.empty()) rv::logW("FirstScene", "no \"" + name + "\" screen; starting at the main menu");
    return MainMenu::createScene();
}
