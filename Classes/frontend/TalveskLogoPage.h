#pragma once
// The first scene: the maker's logo on black, shown for 0.25 s, then the loading of every sprite
// sheet's frame list, the level data and the save file, and the hand-over to the main menu. The
// images of the logo and of the first screen decode on the workers from the moment it is made.
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace rv {
class Scene;
class Sprite;
}  // namespace rv

class TalveskLogoPage : public rv::Layer {
public:
    static constexpr float kLogoSeconds = 0.25f;

    // A new scene holding one logo page (autoreleased).
    static rv::Scene* createScene();
    // The images this screen draws, decoded ahead while the screen before it is still showing.
    static const std::vector<std::string>& images();
    // Autoreleased; null when initialisation fails.
    static TalveskLogoPage* create();
    bool init() override;

    // The game's set-up (GameSetup::load: the sheets, the level data, the save file, the sound
    // service), then the first screen in this one's place. Runs once, kLogoSeconds after the
    // page was built.
    void LoadAssets();
    // The sixteen sprite sheets alone, in their order (also what tests of single screens load).
    static void LoadSpriteSheets();

protected:
    TalveskLogoPage() = default;

private:
    rv::Sprite* _logo = nullptr;  // a child of the page
};
