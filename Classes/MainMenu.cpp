/*
 * Builds the main menu's scene in two stages; when the layer fails to initialise, the scene is
 * still returned, only empty.
 */
#include "MainMenu.h"

#include "engine/scene/Scene.h"

rv::Scene* MainMenu::createScene() {
    rv::Scene* scene = rv::Scene::create();
    if (MainMenu* layer = MainMenu::create()) scene->addChild(layer);
    return scene;
}

MainMenu* MainMenu::create() {
    auto* layer = new MainMenu();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MainMenu::init() { return rv::Layer::init(); }
