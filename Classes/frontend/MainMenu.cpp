/*
 * Builds the main menu and carries the player from it to the next screen. Entering the layer
 * either plays the intro video, whose end calls onResume, or calls onResume directly; that builds
 * the door, the scenery, the buttons and the focus ring once. Each button's callback sets _leaving
 * and goes through leaveThroughDoor, which raises the door, zooms the whole layer in and replaces
 * the scene when ScreenGate reports the next screen ready. The two plants keep themselves moving
 * through timers that schedule their own next run.
 */
#include "MainMenu.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BestRun.h"
#include "ButtonPress.h"
#include "FMODWrapper.h"
#include "FocusRing.h"
#include "GameSetup.h"
#include "MenuScene.h"
#include "OptionsMenu.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "ScreenGate.h"
#include "ScreenRegistry.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

// Shared by all menus of the process, so a menu made after the intro has ended builds its contents
// at once.
bool MainMenu::_introVideoHasPlayed = false;

namespace {


// Holds up to 63 characters; snprintf cuts a longer name short, and the frame would then not be
// found under it.
std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// format % from, stepping by one toward `to`, both ends included.
void appendRun(std::vector<std::string>& out, const char* format, int from, int to) {
    // From 5 to 0 the step is -1 and the names run 5, 4, 3, 2, 1, 0. The end test comes after the
    // push, so `to` is included and equal ends give one name.
    const int step = from <= to ? 1 : -1;
    for (int i = from;; i += step) {
        out.push_back(numbered(format, i));
        if (i == to) break;
    }
}

// Repeating a frame holds the picture still: 8 times at 0.12 s is a rest of 0.96 s. `times` must
// not be negative, since the cast to size_t would make it huge.
void appendRepeated(std::vector<std::string>& out, const std::string& name, int times) {
    out.insert(out.end(), size_t(times), name);
}

// The floating orbs: their particle descriptions, x and z-order.
struct Orb {
    const char* file;
    float x;
    int z;
};
constexpr Orb kOrbs[] = {{"ORB_BLUE_75.plist", 75, 3}, {"ORB_GREEN_525.plist", 525, 2}, {"ORB_YELLOW_375.plist", 375, 8}};

}  // namespace

// Read from kOrbs, the table createAnimations makes the orbs from, so the two cannot disagree.
std::vector<std::string> MainMenu::particleFiles() {
    std::vector<std::string> out;
    for (const Orb& orb : kOrbs) out.emplace_back(orb.file);
    return out;
}

const std::vector<std::string>& MainMenu::images() {
    static const std::vector<std::string> names = {
        "mainMenuPlantLeft.png", "mainMenuPlantRight_Vine.png", "menuRays_0.png", "menuRays_1.png",
        "menuRays_2.png", "door.png", "menu_collapsed_BG.png", "menu_collapsed_FG.png",
        "title_MG_00.png", "title_MG_01.png", FocusRing::kCornerImage,
        // The best run's line over Start.
        "rv_font.png",
    };
    return names;
}

rv::Scene* MainMenu::createScene() {
    MenuScene* scene = MenuScene::create();
    if (!scene) return nullptr;
    scene->useImages(images());
    if (MainMenu* layer = MainMenu::create()) {
        scene->_menuLayer = layer;
        scene->addChild(layer);
    }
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

// Names the frame cache does not know are left out, so a missing frame makes the animation one
// delay shorter instead of failing it.
rv::Animation* MainMenu::createFrameAnimation(const std::vector<std::string>& frameNames, float delay) {
    std::vector<rv::SpriteFrame*> frames;
    frames.reserve(frameNames.size());
    rv::SpriteFrameCache* cache = rv::SpriteFrameCache::getInstance();
    for (const std::string& name : frameNames)
        if (rv::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    return rv::Animation::createWithSpriteFrames(frames, delay);
}

// 25 frames at 0.1 s: one pass of the light takes 2.5 s.
rv::Animation* MainMenu::createLightAnimation() {
    std::vector<std::string> names;
    appendRun(names, "03_FGL_%02d.png", 0, 24);
    return createFrameAnimation(names, 0.1f);
}

void MainMenu::onEnter() {
    rv::Layer::onEnter();
    FMODWrapper::getInstance()->StopGameMusic();
    if (!_introVideoHasPlayed) playIntroVideo();
    else onResume();
}

void MainMenu::playIntroVideo() {
    rv::Director* director = rv::Director::getInstance();
    rv::VideoPlayer* video = rv::VideoPlayer::create();
    video->setKeepAspectRatioEnabled(true);
    video->setFullScreenEnabled(true);
    video->setContentSize(director->getVisibleSize());

    // The player hands each event to a copy of this listener, so the "still set" mark lives in a
    // shared cell: the first pause, stop or completion ends the intro and every later event finds
    // the cell empty.
    auto captured = std::make_shared<rv::VideoPlayer*>(video);
    _videoListener = [this, captured](rv::Ref*, rv::VideoPlayer::EventType event) {
        // PLAYING only reports the start; whatever other event comes first counts as the end of
        // the intro.
        if (event == rv::VideoPlayer::EventType::PLAYING || !*captured) return;
        _introVideoHasPlayed = true;
        // Cleared before the player goes: its exit must not be taken for another ending.
        *captured = nullptr;
        removeChildByTag(kIntroVideoTag);
        onResume();
    };
    // The listener and the tagged child are in place before the file is set and played, so an
    // event raised during either call finds both.
    video->addEventListener(_videoListener);
    addChild(video, 1, kIntroVideoTag);
    video->setFileName(kIntroVideoFile);
    video->play();
}

void MainMenu::onExit() {
    rv::Layer::onExit();
    FMODWrapper::getInstance()->stopAndRelease(_titleMusicIndex);
    // The slot may be handed to another sound from now on; never stop it a second time.
    _titleMusicIndex = -1;
}

// Reached from onEnter and from the end of the intro; the flag keeps a second call from building
// everything twice. The order inside matters: addBestRun needs the door and Start's position, and
// the focus ring needs the finished buttons.
void MainMenu::onResume() {
    if (_contentsBuilt) return;
    _contentsBuilt = true;

    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const float h = visible.height;
    const float cx = origin.x + visible.width / 2, cy = origin.y + h / 2;
    PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();

    // Before the title music starts, so that its first notes already play at the player's volume.
    GameSetup::applyVolumes();
    _titleMusicIndex = FMODWrapper::getInstance()->createEventInstanceAndStart(kTitleMusic);

    _door = rv::Sprite::create("door.png");
    _door->setPosition(cx, cy - 0.06f * h);
    addChild(_door, 1);

    rv::Sprite* gateway = rv::Sprite::create("menu_collapsed_BG.png");
    gateway->setPosition(cx, cy);
    addChild(gateway, 1);

    createAnimations();

    // Rows are placed by fractions of the visible height: with 1024 points from origin 0, Start is
    // at 512 - 153.6 = 358.4, and each next button lies 0.08 * 1024, about 82 points, lower. One
    // frame serves both states of a button.
    auto button = [cx](const char* frame, float y, rv::MenuItemImage::Callback cb) {
        rv::MenuItemImage* item =
            rv::MenuItemImage::createWithSpriteFrameNames(frame, frame, ButtonPress::sounding(std::move(cb)));
        item->setPosition(cx, y);
        item->setScale(0.5f);
        return item;
    };
    rv::MenuItemImage* start = button("Start.png", cy - 0.15f * h, [this](rv::Ref* s) { startgameCallback(s); });
    rv::MenuItemImage* relics = button("Relics.png", cy - 0.23f * h, [this](rv::Ref* s) { relicsCallback(s); });
    rv::MenuItemImage* options = button("Options.png", cy - 0.31f * h, [this](rv::Ref* s) { optionsCallback(s); });

    // Asked once, while the menu is built. The glow takes the Relics button's position and scale
    // so that the two pictures match, and fades down and back in 0.5 s. It is a child of the
    // layer, not of the menu, so hiding the menu does not hide it.
    if (stats->isAnyIdolAvailable()) {
        _relicsGlow = rv::Sprite::createWithSpriteFrameName("Relics_glow.png");
        _relicsGlow->setPosition(relics->getPosition());
        _relicsGlow->setScale(0.5f);
        _relicsGlow->runAction(rv::RepeatForever::create(
            rv::Sequence::create(rv::FadeTo::create(0.25f, 128), rv::FadeTo::create(0.25f, 255), nullptr)));
        addChild(_relicsGlow, 2, kRelicsGlowTag);
    }

    // The menu stands at the layer's origin, so item positions count as layer positions too; the
    // glow above and the best run's line below rely on that.
    _menu = rv::Menu::create(start, relics, options, nullptr);
    _menu->setPosition(0, 0);
    addChild(_menu, 2);
    // The middle of Start's top edge. Content size leaves the scale out, so it is multiplied in: a
    // picture 160 points high at scale 0.5 reaches 40 above its centre.
    addBestRun(start->getPosition() +
               rv::Vec2(0.f, start->getContentSize().height * start->getScale() / 2.f));

    // Without a ring the menu is still complete; it just has no focus for the keys.
    if (FocusRing* focus = FocusRing::attach(this, "MainMenu")) {
        focus->addMenuItem("Start", start);
        focus->addMenuItem("Relics", relics);
        focus->addMenuItem("Options", options);
    }
}

// Adds nothing when there is no best run yet. The door must exist already, because the line
// becomes its child and is placed in its space.
void MainMenu::addBestRun(rv::Vec2 startTop) {
    const BestRun& best = PlayerStatsAccess::GetPlayerStats()->bestRun();
    if (!best.exists()) return;
    rv::Label* line =
        rv::Label::createWithBMFont("rv_font.fnt", "Best: " + best.describe(), rv::TextHAlignment::CENTER);
    if (!line) return;
    line->setScale(kBestRunScale);
    line->setAnchorPoint({0.5f, 0.f});
    // Carved on the door just over Start (the buttons stand edge to edge below it), so it rises
    // with the door when a button is pressed.
    line->setPosition(_door->convertToNodeSpace(startTop + rv::Vec2(0.f, kBestRunGap)));
    _door->addChild(line, 1, kBestRunTag);
}

// Called once, from onResume. Both plant sprites and their cached animations are made before the
// timers at the end are set, because the replays use them.
void MainMenu::createAnimations() {
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const float cx = origin.x + visible.width / 2, cy = origin.y + visible.height / 2;

    std::vector<std::string> names;
    // Up and back again: 11 + 11 = 22 frames at 0.08 s, a loop of 1.76 s. Frame 11 shows twice in
    // a row at the turn, and so does frame 1 where the loop restarts; vine00 is only the sprite's
    // first picture.
    appendRun(names, "vine%02d.png", 1, 11);
    appendRun(names, "vine%02d.png", 11, 1);
    rv::Sprite* vines = rv::Sprite::createWithSpriteFrameName("vine00.png");
    vines->setPosition(cx, cy);
    addChild(vines, 2);
    vines->runAction(rv::RepeatForever::create(rv::Animate::create(createFrameAnimation(names, 0.08f))));

    rv::Sprite* foreground = rv::Sprite::create("menu_collapsed_FG.png");
    foreground->setPosition(cx, cy);
    addChild(foreground, 5);

    for (const char* title : {"title_MG_00.png", "title_MG_01.png"}) {
        rv::Sprite* layer = rv::Sprite::create(title);
        layer->setPosition(cx, cy);
        addChild(layer, 3);
    }

    rv::Sprite* light = rv::Sprite::createWithSpriteFrameName("03_FGL_00.png");
    light->setAnchorPoint(rv::Vec2(1, 1));
    light->setPosition(768, 1024);
    addChild(light, 3);
    // With the movement turned down, the light stays on its first frame.
    if (ReducedMotion::lightMoves())
        light->runAction(rv::RepeatForever::create(rv::Animate::create(createLightAnimation())));

    rv::AnimationCache* animations = rv::AnimationCache::getInstance();

    names.clear();
    // 5 frames out, 6 back and 8 at rest make 19, which at 0.12 s last 2.28 s. That has to stay
    // below 2.5 s, the shortest wait before a replay, or two animations would run on one sprite.
    appendRun(names, "mainMenuPlantRight%02d.png", 1, 5);
    appendRun(names, "mainMenuPlantRight%02d.png", 5, 0);
    appendRepeated(names, "mainMenuPlantRight00.png", 8);
    // Kept in the cache under a name so that the replays can fetch it instead of building the
    // frame list again.
    animations->addAnimation(createFrameAnimation(names, 0.12f), kRightPlantAnimation);
    _rightPlant = rv::Sprite::createWithSpriteFrameName("mainMenuPlantRight00.png");
    _rightPlant->setPosition(cx, cy);
    addChild(_rightPlant, 2);
    _rightPlant->runAction(rv::Animate::create(animations->getAnimation(kRightPlantAnimation)));

    names.clear();
    // 8 at rest, 10 out, 11 back and 8 at rest make 37 frames, 2.22 s at 0.06 s each, again below
    // the shortest wait of 2.5 s.
    appendRepeated(names, "06_LPMG_00 copy.png", 8);
    appendRun(names, "06_LPMG_%02d copy.png", 1, 10);
    appendRun(names, "06_LPMG_%02d copy.png", 10, 0);
    appendRepeated(names, "06_LPMG_00 copy.png", 8);
    animations->addAnimation(createFrameAnimation(names, 0.06f), kLeftPlantAnimation);
    _leftPlant = rv::Sprite::createWithSpriteFrameName("06_LPMG_00 copy.png");
    _leftPlant->setPosition(cx, cy);
    addChild(_leftPlant, 2);
    _leftPlant->runAction(rv::Animate::create(animations->getAnimation(kLeftPlantAnimation)));

    for (const Orb& orb : kOrbs) {
        rv::ParticleSystemQuad* particles = rv::ParticleSystemQuad::create(orb.file);
        particles->setPosition(orb.x, 0);
        addChild(particles, orb.z);
    }

    // First waits only, and different ones so that the plants do not move together; each replay
    // then picks its own next delay.
    schedule([this](float dt) { replayRightPlantAnim(dt); }, 2.5f, "replayRightPlantAnim");
    schedule([this](float dt) { replayLeftPlantAnim(dt); }, 3.8f, "replayLeftPlantAnim");
}

// Plays the cached animation once and schedules itself again under the same key. drand48 gives 0
// up to but not including 1, so the wait is 2.5 to 7.5 s; a draw of 0.4 gives 4.5 s. If the
// animation is gone from the cache, this turn is skipped but the timer goes on.
void MainMenu::replayRightPlantAnim(float) {
    if (rv::Animation* anim = rv::AnimationCache::getInstance()->getAnimation(kRightPlantAnimation))
        _rightPlant->runAction(rv::Animate::create(anim));
    schedule([this](float dt) { replayRightPlantAnim(dt); }, float(2.5 + 5.0 * drand48()), "replayRightPlantAnim");
}

void MainMenu::replayLeftPlantAnim(float) {
    if (rv::Animation* anim = rv::AnimationCache::getInstance()->getAnimation(kLeftPlantAnimation))
        _leftPlant->runAction(rv::Animate::create(anim));
    schedule([this](float dt) { replayLeftPlantAnim(dt); }, float(2.5 + 5.0 * drand48()), "replayLeftPlantAnim");
}

// Runs in stages, each started by the one before: the door rises, the layer zooms, the gate is
// waited for, the scene is replaced. Callers set _leaving first, since a second run would start
// another door move over the first. The later stages run after this method has returned, so they
// hold `screen` and `makeScene` by value.
void MainMenu::leaveThroughDoor(const std::string& screen, const std::vector<std::string>& nextImages,
                                std::function<rv::Scene*()> makeScene) {
    // The next screen's art decodes while the door opens; this scene holds it until that screen
    // has taken it over. Art still arriving is asked for first instead, and decodes when it is in.
    if (ScreenGate::isReady(screen)) {
        if (auto* scene = dynamic_cast<rv::Scene*>(getParent())) scene->useImages(nextImages);
    } else {
        ScreenGate::prefetch(screen);
    }
    const rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const float h = visible.height;

    // Takes the buttons away before anything moves; the glow is a separate child and has to be
    // hidden by itself.
    _menu->setVisible(false);
    if (_relicsGlow) {
        _relicsGlow->setVisible(false);
        _relicsGlow->stopAllActions();
    }

    // Scale about the centre of the screen: put the anchor there without moving the layer.
    const rv::Vec2 centre(origin.x + visible.width / 2, origin.y + h / 2);
    const rv::Size size = getContentSize();
    const rv::Vec2 at = getPosition();
    // Guards the divisions below; a layer without a size zooms about the anchor it already has.
    if (size.width > 0 && size.height > 0) {
        // The centre as a fraction of the layer: for a 768 by 1024 layer at (0, 0) the centre
        // (384, 512) gives an anchor of (0.5, 0.5).
        setAnchorPoint(rv::Vec2((centre.x - at.x) / size.width, (centre.y - at.y) / size.height));
        setPosition(centre);
    }

    // Actions are autoreleased at the end of the frame, so the zoom's own steps are made when the
    // door has finished, not now.
    auto zoom = rv::CallFunc::create([this, screen, makeScene] {
        // The next scene is made only after the zoom and the gate, not when the button is pressed.
        auto replace = rv::CallFunc::create([this, screen, makeScene] {
            // At the end of the zoom, or once the next screen's files have arrived.
            ScreenGate::whenReady(this, screen, [makeScene] {
                if (rv::Scene* scene = makeScene()) rv::Director::getInstance()->replaceScene(scene);
                else rv::logE("MainMenu", "the next screen could not be made; staying on the menu");
            });
        });
        runAction(rv::Sequence::create(rv::ScaleTo::create(kZoomSeconds, kZoomScale), replace, nullptr));
    });
    const rv::Vec2 door = _door->getPosition();
    // Up by one full visible height: with h 1024 and the origin at 0, from about 450.6 to 1474.6.
    _door->runAction(rv::Sequence::create(rv::MoveTo::create(kDoorSeconds, rv::Vec2(door.x, door.y + h)), zoom, nullptr));
}

// _leaving is shared by the three callbacks, so the first press wins and later ones do nothing
// while the door moves. The stats are set before leaving because the game's scene is made later
// and must find them ready.
void MainMenu::startgameCallback(rv::Ref*) {
    if (_leaving) return;
    _leaving = true;
    PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();
    // Notes which idols are active as this play begins, apart from `active` itself, which may
    // change later.
    for (PlayerStats::IDOL& idol : stats->idols) idol.activeAtPlayStart = idol.active;
    stats->newIdolWasShown(false);
    // A play starts at difficulty 3 when the kHippo idol is active, otherwise at 0.
    stats->currentDifficultyLevel(stats->idols[PlayerStats::kHippo].active ? 3 : 0);
    leaveThroughDoor("game", ScreenRegistry::images("game"), [] { return ScreenRegistry::create("game"); });
}

void MainMenu::relicsCallback(rv::Ref*) {
    if (_leaving) return;
    _leaving = true;
    leaveThroughDoor("idols", ScreenRegistry::images("idols"), [] { return ScreenRegistry::create("idols"); });
}

// Takes its images and scene from OptionsMenu directly; only the gate goes by the name "options".
void MainMenu::optionsCallback(rv::Ref*) {
    if (_leaving) return;
    _leaving = true;
    leaveThroughDoor("options", OptionsMenu::images(), [] { return OptionsMenu::createScene(); });
}
