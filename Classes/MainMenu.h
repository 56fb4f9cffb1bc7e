#pragma once
// The main menu. For now a bare layer, so launch has a screen to end on.
#include "engine/scene/Layer.h"

namespace rv {
class Scene;
}

class MainMenu : public rv::Layer {
public:
    // A new scene holding one MainMenu (autoreleased).
    static rv::Scene* createScene();
    // Autoreleased; null when initialisation fails.
    static MainMenu* create();
    bool init() override;

protected:
    MainMenu() = default;
};
