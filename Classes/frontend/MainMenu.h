#pragma once
// The title screen and hub. On the first visit of a process run it plays the intro video; when
// the video ends (completed, stopped by a touch, or paused in any way) or on any later visit it
// builds its contents: the stone gateway with animated vines, plants, light and orbs, the title
// music and three buttons, Start (a new play), Relics (the idol room) and Options. A button
// slides the door up (1.25 s), zooms into the doorway (1.0 s) and replaces the scene directly.
// The Relics button glows when an idol is affordable at the time the menu is built.
//
// Sound: the in-game music stops on entering; the title music plays from the contents being
// built until the layer is left.
//
// Ownership: an autoreleased layer; every sprite, the menu and the video player are children
// (the fields are non-owning views). Each visit builds a new MainMenu.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SoundEvents.h"
#include "engine/scene/Layer.h"
#include "engine/scene/VideoPlayer.h"

namespace rv {
class Animation;
class Menu;
class Ref;
class Scene;
class Sprite;
}  // namespace rv

class MainMenu : public rv::Layer {
public:
    static constexpr int kIntroVideoTag = 12345;
    static constexpr int kRelicsGlowTag = 5423;
    // The best run's line over Start (a child of the door), shown once a play has cleared a board
    // or earned gold: "Best: 12 boards, 340 gold".
    static constexpr int kBestRunTag = 5424;
    static constexpr float kBestRunScale = 0.32f, kBestRunGap = 6.f;
    static constexpr const char* kIntroVideoFile = "introvideoandroid.mp4";
    static constexpr SoundEvent kTitleMusic = SoundEvent::TitleMusic;
    static constexpr const char* kRightPlantAnimation = "RIGHT_PLANT_ANIMATION";
    static constexpr const char* kLeftPlantAnimation = "LEFT_PLANT_ANIMATION";
    static constexpr float kDoorSeconds = 1.25f;
    static constexpr float kZoomSeconds = 1.0f;
    static constexpr float kZoomScale = 3.0f;

    // A MenuScene holding one new MainMenu (autoreleased); the logo page and the game's return
    // home replace the running scene with it directly.
    static rv::Scene* createScene();
    // The images this screen draws, decoded ahead while the screen before it is still showing.
    static const std::vector<std::string>& images();
    // The particle descriptions it shows (the browser fetches them with the first screen).
    static std::vector<std::string> particleFiles();
    // Autoreleased; null when initialisation fails. Other screens put it in a plain scene.
    static MainMenu* create();

    void onEnter() override;
    void onExit() override;

    // Builds the menu contents. Runs once per MainMenu; later calls do nothing.
    virtual void onResume();

    void createAnimations();
    // The best run's line, its foot `startTop` over the top of Start (layer space).
    void addBestRun(rv::Vec2 startTop);
    void replayRightPlantAnim(float dt);
    void replayLeftPlantAnim(float dt);

    void startgameCallback(rv::Ref* sender);
    void relicsCallback(rv::Ref* sender);
    void optionsCallback(rv::Ref* sender);

    // A frame-list animation of the named sprite frames (unknown names are skipped).
    static rv::Animation* createFrameAnimation(const std::vector<std::string>& frameNames, float delay);
    // The doorway light, "03_FGL_00.png" .. "03_FGL_24.png" at 0.1 s (also on the credits).
    static rv::Animation* createLightAnimation();

    // Set once the intro video has ended; kept for the process only, so it plays once a run.
    static bool _introVideoHasPlayed;

    rv::Sprite* getDoor() const { return _door; }
    rv::Menu* getMenu() const { return _menu; }
    rv::Sprite* getRelicsGlow() const { return _relicsGlow; }
    rv::Sprite* getRightPlant() const { return _rightPlant; }
    rv::Sprite* getLeftPlant() const { return _leftPlant; }
    int32_t getTitleMusicIndex() const { return _titleMusicIndex; }
    bool hasContents() const { return _contentsBuilt; }

protected:
    MainMenu() = default;

private:
    // The part every button shares: hide the buttons, slide the door, zoom, then replace the
    // running scene with what `makeScene` returns.
    // `screen` names the next screen as --scene does: its files may still be arriving (ScreenGate).
    void leaveThroughDoor(const std::string& screen, const std::vector<std::string>& nextImages,
                          std::function<rv::Scene*()> makeScene);
    void playIntroVideo();

    rv::Sprite* _rightPlant = nullptr;
    rv::Sprite* _leftPlant = nullptr;
    rv::Sprite* _door = nullptr;
    rv::Menu* _menu = nullptr;
    rv::VideoPlayer::Listener _videoListener;
    int32_t _titleMusicIndex = -1;
    rv::Sprite* _relicsGlow = nullptr;
    bool _contentsBuilt = false;
    bool _leaving = false;
};
