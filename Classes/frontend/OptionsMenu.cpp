#include "OptionsMenu.h"

#include "CreditsScreen.h"
#include "FMODWrapper.h"
#include "MainMenu.h"
#include "PlayerStats.h"
#include "SliderBar.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

const std::vector<std::string>& OptionsMenu::images() {
    static const std::vector<std::string> names = {"Options_Background.png", "gameSheet.png", "ui_stuff.png"};
    return names;
}

rv::Scene* OptionsMenu::createScene() {
    OptionsMenu* layer = OptionsMenu::create();
    if (!layer) return nullptr;
    rv::Scene* scene = rv::Scene::create();
    scene->useImages(images());
    scene->addChild(layer);
    return scene;
}

OptionsMenu* OptionsMenu::create() {
    auto* layer = new OptionsMenu();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool OptionsMenu::init() {
    if (!rv::Layer::init()) return false;
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const float cx = origin.x + visible.width / 2;
    PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();

    rv::Sprite* background = rv::Sprite::create("Options_Background.png");
    background->setPosition(cx, origin.y + visible.height / 2);
    addChild(background, 1);

    // The callbacks go in before the stored values, so applying those already pushes them to the
    // sound service once.
    _musicSlider = SliderBar::create();
    if (!_musicSlider) return false;
    _musicSlider->setPosition(cx, 798);
    addChild(_musicSlider, 3);
    SliderBar* music = _musicSlider;
    _musicSlider->setCallback([music, stats] {
        const int p = music->getPercent();
        FMODWrapper::getInstance()->setMusicVol(float(p));
        stats->musicVol(p);
    });
    _musicSlider->setPercent(stats->musicVol());

    _effectsSlider = SliderBar::create();
    if (!_effectsSlider) return false;
    _effectsSlider->setPosition(cx, 544);
    addChild(_effectsSlider, 3);
    SliderBar* effects = _effectsSlider;
    _effectsSlider->setCallback([effects, stats] {
        const int p = effects->getPercent();
        FMODWrapper::getInstance()->setSFXVol(float(p));
        stats->sfxVol(p);
    });
    _effectsSlider->setDoneFunc([] {
        FMODWrapper* sound = FMODWrapper::getInstance();
        sound->PlaySingleEvent(sound->getEventID(kEffectsSample));
    });
    _effectsSlider->setPercent(stats->sfxVol());

    auto button = [](const char* frame, float x, float y, float scale, rv::MenuItemImage::Callback cb) {
        rv::MenuItemImage* item = rv::MenuItemImage::createWithSpriteFrameNames(frame, frame, std::move(cb));
        item->setPosition(x, y);
        item->setScale(scale);
        return item;
    };
    rv::MenuItemImage* credits = button("credits.png", cx, 399, 0.75f, [this](rv::Ref* s) { creditsCB(s); });
    rv::MenuItemImage* back = button("Arrow.png", cx, 78, 0.65f, [this](rv::Ref* s) { backCB(s); });
    rv::MenuItemImage* reset = button("reset_tut.png", cx, 268, 0.75f, [this](rv::Ref* s) { resetTuCB(s); });

    rv::Sprite* musicCaption = rv::Sprite::createWithSpriteFrameName("Music.png");
    musicCaption->setPosition(cx, 874);
    musicCaption->setScale(0.75f);
    addChild(musicCaption, 2);

    rv::Sprite* effectsCaption = rv::Sprite::createWithSpriteFrameName("SFX.png");
    effectsCaption->setPosition(cx, 624);
    effectsCaption->setScale(0.75f);
    addChild(effectsCaption, 2);

    rv::Menu* menu = rv::Menu::create(credits, back, reset, nullptr);
    menu->setPosition(0, 0);
    addChild(menu, 2);
    return true;
}

void OptionsMenu::onEnter() {
    FMODWrapper::getInstance()->PlayGameMusic();
    rv::Layer::onEnter();
}

void OptionsMenu::onEnterTransitionDidFinish() {
    rv::Layer::onEnterTransitionDidFinish();
    if (_backListener) return;
    _backListener = rv::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        rv::Application::kBackEvent, [this](rv::EventCustom*) { backCB(this); });
}

void OptionsMenu::onExit() {
    if (_backListener) {
        rv::Director::getInstance()->getEventDispatcher()->removeEventListener(_backListener.get());
        _backListener.reset();
    }
    rv::Layer::onExit();
    PlayerStatsAccess::GetPlayerStats()->UpdatePlayerData();
}

void OptionsMenu::resetTuCB(rv::Ref*) {
    PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();
    stats->tutorialsActive(true);
    stats->showCoinClickTutorial(true);
    stats->showDoubleClickTutorial(true);
    stats->showSingleClickTutorial(true);

    // The press is answered: the positive sound and a short note under the button.
    FMODWrapper* audio = FMODWrapper::getInstance();
    audio->PlaySingleEvent(audio->getEventID(kResetSound));
    removeChildByTag(kResetNoteTag);
    rv::Label* note = rv::Label::createWithTTF(kResetNote, "Adventure.ttf", 34);
    if (!note) return;
    rv::Director* director = rv::Director::getInstance();
    note->setTextColor(rv::Color4B(250, 230, 180, 255));
    note->setPosition(director->getVisibleOrigin().x + director->getVisibleSize().width / 2.f, kResetNoteY);
    note->runAction(rv::Sequence::create(rv::DelayTime::create(kResetNoteSeconds), rv::FadeOut::create(0.4f),
                                         rv::RemoveSelf::create(), nullptr));
    addChild(note, 3, kResetNoteTag);
}

void OptionsMenu::creditsCB(rv::Ref*) {
    leaveTo([] { return static_cast<rv::Node*>(CreditsScreen::create()); }, CreditsScreen::images());
}

void OptionsMenu::backCB(rv::Ref*) {
    leaveTo([] { return static_cast<rv::Node*>(MainMenu::create()); }, MainMenu::images());
}

void OptionsMenu::leaveTo(const std::function<rv::Node*()>& makeLayer, const std::vector<std::string>& images) {
    if (_leaving) return;
    rv::Node* layer = makeLayer();
    if (!layer) return;
    _leaving = true;
    rv::Scene* scene = rv::Scene::create();
    // The next screen's art decodes while the fade runs (it may have been freed since it last showed).
    scene->useImages(images);
    scene->addChild(layer);
    rv::Director::getInstance()->replaceScene(rv::TransitionFade::create(kFadeSeconds, scene));
}
