/*
 * Creates the menu's scene in two steps and lets onResume tolerate a missing layer.
 */
#include "MenuScene.h"

#include "MainMenu.h"

MenuScene* MenuScene::create() {
    auto* scene = new MenuScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void MenuScene::onResume() {
    if (_menuLayer) _menuLayer->onResume();
}
