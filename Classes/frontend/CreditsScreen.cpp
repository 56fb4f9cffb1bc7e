/*
 * Shows a stone scrolling up and down in a loop until the player leaves for the main menu. init()
 * builds the picture and starts the per-frame update, but input is taken only once the entry
 * transition has finished and the listeners are registered. Touch, back event and focus press all
 * end in returnToMenu(), where _leaving lets a single fade through. _scrollY and _scrollSpeed
 * carry the scroll from one frame to the next.
 */
#include "CreditsScreen.h"

#include "FocusRing.h"
#include "MainMenu.h"
#include "ReducedMotion.h"
#include "engine/actions/RepeatForever.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

CreditsScreen* CreditsScreen::create() {
    auto* screen = new CreditsScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

const std::vector<std::string>& CreditsScreen::images() {
    // Built once on the first call, so the reference handed out stays valid for later callers.
    static const std::vector<std::string> names = {
        "credits_SD.png", "menuRays_0.png", "menuRays_1.png", "menuRays_2.png", "specialThanksStone.png",
        FocusRing::kCornerImage,
    };
    return names;
}

rv::Scene* CreditsScreen::createScene() {
    CreditsScreen* layer = CreditsScreen::create();
    if (!layer) return nullptr;
    rv::Scene* scene = rv::Scene::create();
    scene->useImages(images());
    scene->addChild(layer);
    return scene;
}

// Both listeners' callbacks capture this, so neither may stay in the dispatcher once the screen is
// gone. The back listener is null here if onExit() has already dropped it.
CreditsScreen::~CreditsScreen() {
    unscheduleUpdate();
    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    if (_touchListener) events->removeEventListener(_touchListener.get());
    if (_backListener) events->removeEventListener(_backListener.get());
}

bool CreditsScreen::init() {
    if (!rv::Layer::init()) return false;
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const float w = visible.width, h = visible.height;
    const float cx = origin.x + w / 2, cy = origin.y + h / 2;

    rv::Sprite* background = rv::Sprite::create("credits_SD.png");
    background->setPosition(cx, cy);
    addChild(background, 1);

    rv::Sprite* light = rv::Sprite::createWithSpriteFrameName("03_FGL_00.png");
    light->setAnchorPoint(rv::Vec2(1, 1));
    light->setPosition(768, 1024);
    addChild(light, 3);
    if (ReducedMotion::lightMoves())
        light->runAction(rv::RepeatForever::create(rv::Animate::create(MainMenu::createLightAnimation())));

    _creditsStone = rv::Sprite::createWithSpriteFrameName("creditsStone.PNG");
    // With the anchor at the top left, the y position is the stone's top edge, the one the turning
    // points are measured against. The -512 lasts only until the first update() writes _scrollY
    // over it. A visible width of 768 puts the left edge at x = -66.
    _creditsStone->setAnchorPoint(rv::Vec2(0, 1));
    _creditsStone->setPosition(float(double(w) / 2 - 450.0), -512);
    addChild(_creditsStone, 2);

    rv::ParticleSystemQuad* blue = rv::ParticleSystemQuad::create("ORB_BLUE_75.plist");
    blue->setPosition(75, 0);
    addChild(blue, 3);
    rv::ParticleSystemQuad* green = rv::ParticleSystemQuad::create("ORB_GREEN_525.plist");
    green->setPosition(525, 0);
    addChild(green, 2);
    rv::ParticleSystemQuad* yellow = rv::ParticleSystemQuad::create("ORB_YELLOW_375.plist");
    yellow->setPosition(375, 0);
    addChild(yellow, 8);

    _fmodLabel = rv::Label::createWithSystemFont("Audio engine : rvaudio by the Ruvanta team, on SDL2 audio ",
                                                 "Adventure.ttf", 18, rv::Size::ZERO, rv::TextHAlignment::LEFT,
                                                 rv::TextVAlignment::TOP);
    _fmodLabel->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
    _fmodLabel->setPosition(w / 2, h - 32);
    _fmodLabel->setColor(rv::Color3B(0x33, 0x5E, 0x5C));
    addChild(_fmodLabel, 1);

    // The whole screen is the one thing to press (a touch anywhere leaves): the keys' focus frames
    // the screen just inside its edges.
    if (FocusRing* focus = FocusRing::attach(this, "CreditsScreen")) {
        // An empty node that only gives the focus its rectangle: a visible width of 768 leaves 708
        // after the inset on both sides.
        rv::Node* screen = rv::Node::create();
        screen->setPosition(origin.x + kFocusInset, origin.y + kFocusInset);
        screen->setContentSize(rv::Size(w - 2 * kFocusInset, h - 2 * kFocusInset));
        addChild(screen, 0);
        rv::FocusGroup::Item item;
        item.name = "Menu";
        item.node = screen;
        item.press = [this] { returnToMenu(); };
        // As for a touch: not before the screen has fully arrived.
        item.usable = [this] { return bool(_touchListener); };
        focus->addItem(std::move(item));
    }

    scheduleUpdate();
    return true;
}

void CreditsScreen::onEnterTransitionDidFinish() {
    rv::Layer::onEnterTransitionDidFinish();
    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    // Each listener is guarded on its own, since onExit() drops the back listener but keeps the
    // touch one: entering again registers only what is absent.
    if (!_backListener)
        _backListener = events->addCustomEventListener(rv::Application::kBackEvent,
                                                       [this](rv::EventCustom*) { returnToMenu(); });
    if (_touchListener) return;
    rv::RefPtr<rv::EventListenerTouchOneByOne> listener(rv::EventListenerTouchOneByOne::create());
    listener->onTouchBegan = [this](rv::Touch* touch, rv::Event* event) { return onTouchBegan(touch, event); };
    events->addEventListenerWithFixedPriority(listener.get(), 1);
    _touchListener = listener;
}

void CreditsScreen::onExit() {
    if (_backListener) {
        rv::Director::getInstance()->getEventDispatcher()->removeEventListener(_backListener.get());
        _backListener.reset();
    }
    rv::Layer::onExit();
}

bool CreditsScreen::onTouchBegan(rv::Touch*, rv::Event*) {
    returnToMenu();
    return true;
}

void CreditsScreen::returnToMenu() {
    // Two fingers landing in one frame reach this twice; one fade back is enough.
    if (_leaving) return;
    // The menu is made before _leaving is set, so if that fails the screen stays usable and a
    // later press can try again.
    MainMenu* menu = MainMenu::create();
    if (!menu) return;
    _leaving = true;
    rv::Scene* scene = rv::Scene::create();
    scene->useImages(MainMenu::images());
    scene->addChild(menu);
    rv::Director::getInstance()->replaceScene(rv::TransitionFade::create(kFadeSeconds, scene));
}

void CreditsScreen::update(float dt) {
    rv::Layer::update(dt);
    // Rising covers 75 points a second and rewinding 750, so the 1790 points between the turns
    // take about 24 seconds up and 2.4 back.
    _scrollY += dt * kRiseSpeed * _scrollSpeed;
    _creditsStone->setPositionY(_scrollY);
    // The factor is set, not flipped, so a frame that lands past a turn, say at 1601, heads back
    // however many frames it takes to return within the limits.
    if (_scrollY >= kTopTurn) _scrollSpeed = kRewindFactor;
    if (_scrollY <= kBottomTurn) _scrollSpeed = 1.f;
}
