/*
 * Maps a screen name to its first scene, with the main menu as the fallback.
 */
#include "FirstScene.h"

#include "GameLayer.h"
#include "MainMenu.h"
#include "engine/base/Log.h"

rv::Scene* FirstScene::create(const std::string& name) {
    if (name == "game") return GameLayer::createScene();
    if (!name.empty()) rv::logW("FirstScene", "no \"" + name + "\" screen yet; starting at the main menu");
    return MainMenu::createScene();
}
