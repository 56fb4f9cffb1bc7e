#pragma once
// The main menu's scene: it holds one MainMenu and forwards onResume to it.
#include "engine/scene/Scene.h"

class MainMenu;

class MenuScene : public rv::Scene {
public:
    // Autoreleased; null when initialisation fails.
    static MenuScene* create();

    // Builds the menu contents of the layer it holds (nothing without one).
    virtual void onResume();

    // Non-owning: the layer is the scene's child. Set by MainMenu::createScene().
    MainMenu* _menuLayer = nullptr;

protected:
    MenuScene() = default;
};
