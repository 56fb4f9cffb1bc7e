/*
 * Builds the options screen and handles leaving it. Sliders, captions, buttons and comfort
 * settings hang on one node, _content, and scrollTo() is the one place that moves it, whether a
 * drag, the corner button or the keys' focus asks. Slider moves go straight to the sound service
 * and the player stats, and onExit() has the stats updated once at the end. Both ways out pass
 * through leaveTo(), where _leaving lets a single departure through. The touch and back-key
 * listeners belong to the dispatcher rather than the node tree, so the enter and exit methods add
 * and remove them.
 */
#include "OptionsMenu.h"

#include <algorithm>

#include "ButtonPress.h"
#include "ComfortOptions.h"
#include "CreditsScreen.h"
#include "FMODWrapper.h"
#include "FocusRing.h"
#include "MainMenu.h"
#include "PlayerStats.h"
#include "ScreenGate.h"
#include "SliderBar.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/platform/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

const std::vector<std::string>& OptionsMenu::images() {
    static const std::vector<std::string> names = {"Options_Background.png", "Options_Comfort.png",
                                                   "gameSheet.png", "ui_stuff.png", FocusRing::kCornerImage};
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

// Fails when either slider cannot be made, so the later code uses both without null checks.
// buildComfort() has to run before buildFocus(), which gives key focus to the comfort settings and
// the corner button only if they exist by then.
bool OptionsMenu::init() {
    if (!rv::Layer::init()) return false;
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const float cx = origin.x + visible.width / 2;
    PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();

    // Everything scrolls but the round button in the corner, so the comfort settings below can come
    // into view; unscrolled, every node stands where the screen has always had it.
    _content = rv::Node::create();
    addChild(_content, 1);

    rv::Sprite* background = rv::Sprite::create("Options_Background.png");
    background->setPosition(cx, origin.y + visible.height / 2);
    _content->addChild(background, 1);

    // The callbacks go in before the stored values, so applying those already pushes them to the
    // sound service once.
    _musicSlider = SliderBar::create();
    if (!_musicSlider) return false;
    _musicSlider->setPosition(cx, 798);
    _content->addChild(_musicSlider, 3);
    SliderBar* music = _musicSlider;
    // SliderBar stores the clamped value before it calls back, so a drag past the right end
    // arrives here as 100. Its own init() already called setPercent(0), but with no callback set
    // yet, so the stored volume was not overwritten with 0.
    _musicSlider->setCallback([music, stats] {
        const int p = music->getPercent();
        FMODWrapper::getInstance()->setMusicVol(float(p));
        stats->musicVol(p);
    });
    _musicSlider->setPercent(stats->musicVol());

    _effectsSlider = SliderBar::create();
    if (!_effectsSlider) return false;
    _effectsSlider->setPosition(cx, 544);
    _content->addChild(_effectsSlider, 3);
    SliderBar* effects = _effectsSlider;
    _effectsSlider->setCallback([effects, stats] {
        const int p = effects->getPercent();
        FMODWrapper::getInstance()->setSFXVol(float(p));
        stats->sfxVol(p);
    });
    // Runs when a drag ends or is cancelled, so the sample is heard once, at the volume just
    // chosen. setPercent() does not trigger it, which keeps the restoring of the stored volume
    // below silent.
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
    rv::MenuItemImage* credits =
        button("credits.png", cx, 399, 0.75f, ButtonPress::sounding([this](rv::Ref* s) { creditsCB(s); }));
    rv::MenuItemImage* back =
        button("Arrow.png", cx, 78, 0.65f, ButtonPress::sounding([this](rv::Ref* s) { backCB(s); }));
    // Reset answers with its own chime and note (resetTuCB).
    rv::MenuItemImage* reset = button("reset_tut.png", cx, 268, 0.75f, [this](rv::Ref* s) { resetTuCB(s); });

    rv::Sprite* musicCaption = rv::Sprite::createWithSpriteFrameName("Music.png");
    musicCaption->setPosition(cx, 874);
    musicCaption->setScale(0.75f);
    _content->addChild(musicCaption, 2);

    rv::Sprite* effectsCaption = rv::Sprite::createWithSpriteFrameName("SFX.png");
    effectsCaption->setPosition(cx, 624);
    effectsCaption->setScale(0.75f);
    _content->addChild(effectsCaption, 2);

    // With the menu at (0, 0), the positions given to the buttons above are plain _content
    // coordinates.
    rv::Menu* menu = rv::Menu::create(credits, back, reset, nullptr);
    menu->setPosition(0, 0);
    _content->addChild(menu, 2);

    buildComfort(cx);
    buildFocus(credits, back, reset);
    return true;
}

// Without comfort settings this stops early: _maxScroll stays 0, there is no corner button and no
// scroll listener, and scrollTo() clamps every request to 0.
void OptionsMenu::buildComfort(float cx) {
    rv::Director* director = rv::Director::getInstance();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const rv::Size visible = director->getVisibleSize();
    _comfort = ComfortOptions::create();
    if (!_comfort) return;
    // Just below the bottom edge of the screen, under the back button, on the wall that carries
    // on from the background.
    _comfort->setPosition(cx, origin.y);
    _content->addChild(_comfort, 2);
    if (rv::Sprite* wall = rv::Sprite::create("Options_Comfort.png")) {
        // Anchored by its top edge, the wall hangs downwards from the bottom of the screen.
        wall->setAnchorPoint({0.5f, 1.f});
        wall->setPosition(cx, origin.y);
        _content->addChild(wall, 1);
    }
    // Settings 600 high give a limit of 648: scrolled that far, their foot stands 48 above the
    // bottom edge of the screen.
    _maxScroll = _comfort->getHeight() + kComfortMargin;

    _moreButton = rv::MenuItemImage::createWithSpriteFrameNames(
        "moreButton.png", "moreButton.png", ButtonPress::sounding([this](rv::Ref*) { moreCB(); }));
    if (_moreButton) {
        _moreButton->setScale(kMoreScale);
        // Half the width as drawn, since the position is the button's centre: an image 120 wide
        // gives 30, and the centre lands 30 + 16 = 46 in from the right edge.
        const float half = _moreButton->getContentSize().width * kMoreScale / 2.f;
        _moreButton->setPosition(origin.x + visible.width - half - kMoreInset, kMoreY);
        rv::Menu* more = rv::Menu::create(_moreButton, nullptr);
        more->setPosition(0, 0);
        addChild(more, 3);
    }

    // A drag that begins where nothing else takes it scrolls the screen.
    _scrollListener = rv::EventListenerTouchOneByOne::create();
    // The sliders listen at priority 1 and this at 2, so a slider that took the touch is already
    // marked as dragging here. A second finger put down during a slider drag is refused too.
    _scrollListener->onTouchBegan = [this](rv::Touch* touch, rv::Event*) {
        if (!isRunning() || _leaving || _musicSlider->isDragging() || _effectsSlider->isDragging())
            return false;
        // Each move is measured from where the drag began, not from the last move: begun at y 300
        // with the screen scrolled 100, a finger at 450 gives 100 + 450 - 300 = 250.
        _dragFrom = touch->getLocation().y;
        _dragScroll = _scroll;
        return true;
    };
    _scrollListener->onTouchMoved = [this](rv::Touch* touch, rv::Event*) {
        scrollTo(_dragScroll + touch->getLocation().y - _dragFrom, false);
    };
}

// offScreen is set for the items inside _content, which scrolling can carry out of view; the
// corner button stays put and goes without it.
void OptionsMenu::buildFocus(rv::MenuItemImage* credits, rv::MenuItemImage* back, rv::MenuItemImage* reset) {
    FocusRing* focus = FocusRing::attach(this, "OptionsMenu");
    if (!focus) return;
    auto slider = [focus](const char* name, SliderBar* bar) {
        rv::FocusGroup::Item item;
        item.name = name;
        item.node = bar->getBar();
        item.adjust = [bar](int step) { bar->keyAdjust(step); };
        item.adjustDone = [bar] { bar->endKeyAdjust(); };
        item.offScreen = true;
        focus->addItem(std::move(item));
    };
    auto button = [focus](const char* name, rv::MenuItemImage* b) {
        rv::FocusGroup::Item item = rv::FocusGroup::buttonItem(name, b);
        item.offScreen = true;
        focus->addItem(std::move(item));
    };
    slider("Music", _musicSlider);
    slider("Effects", _effectsSlider);
    button("Credits", credits);
    button("ResetTutorials", reset);
    button("Back", back);
    if (_comfort) _comfort->addFocusItems(*focus);
    if (_moreButton) focus->addMenuItem("More", _moreButton);
    focus->setOnFocus([this](const rv::FocusGroup::Item& item) { bringIntoView(item.node.get()); });
}

// For a node in _content, its box and the position of _content are read at the same moment, so
// their difference is right even in the middle of a glide. A node whose foot lies 200 below the
// bottom edge when unscrolled asks for 200 + 32 = 232.
void OptionsMenu::bringIntoView(rv::Node* node) {
    if (!node || !_content) return;
    const float bottom = rv::Director::getInstance()->getVisibleOrigin().y;
    const rv::Rect box =
        node->getNodeToWorldTransform().applyToRect(rv::Rect(rv::Vec2::ZERO, node->getContentSize()));
    // As little scrolled as shows the node: whatever fits on the screen as it opens brings the
    // screen back to how it opened.
    const float unscrolledBottom = box.getMinY() - _content->getPositionY();
    const float wanted = std::max(0.f, bottom + kFocusMargin - unscrolledBottom);
    if (wanted != _scroll) scrollTo(wanted, true);
}

void OptionsMenu::scrollTo(float scroll, bool glide) {
    // _scroll takes the destination at once, while _content may still be gliding towards it. Code
    // that reads _scroll therefore sees where the screen is going, not where it is drawn.
    _scroll = std::clamp(scroll, 0.f, _maxScroll);
    // A glide still running would go on moving _content against the new position.
    _content->stopActionByTag(kScrollActionTag);
    const bool instant = !glide || PlayerStatsAccess::GetPlayerStats()->settings().reducedMotion();
    if (instant) {
        _content->setPosition(0.f, _scroll);
    } else {
        rv::Action* move =
            rv::EaseOut::create(rv::MoveTo::create(kScrollSeconds, rv::Vec2(0.f, _scroll)), 2.f);
        move->setTag(kScrollActionTag);
        _content->runAction(move);
    }
    // Over the top of the comfort settings the button points the way back up.
    if (_moreButton) _moreButton->setRotation(_scroll > _maxScroll / 2.f ? 180.f : 0.f);
}

// Uses the same halfway test as the button's rotation, so the arrow and the direction agree. With
// a limit of 600, a scroll of 300 still goes down to 600, and 301 goes back to 0.
void OptionsMenu::moreCB() { scrollTo(_scroll > _maxScroll / 2.f ? 0.f : _maxScroll, true); }

void OptionsMenu::onEnter() {
    FMODWrapper::getInstance()->PlayGameMusic();
    rv::Layer::onEnter();
    // Fixed priority is not tied to the node: registered while the screen is up, and only then.
    if (_scrollListener && !_scrollListener->isRegistered())
        rv::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            _scrollListener.get(), kScrollPriority);
}

// onEnter() comes as the fade into this screen starts and this once it has ended, so the back key
// does nothing before then. The early return prevents a second listener.
void OptionsMenu::onEnterTransitionDidFinish() {
    rv::Layer::onEnterTransitionDidFinish();
    if (_backListener) return;
    _backListener = rv::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        rv::Application::kBackEvent, [this](rv::EventCustom*) { backCB(this); });
}

// Both listeners capture this, so they come off before the layer can be destroyed. The scroll
// listener is kept for another onEnter(); the back listener is reset because a new one is made
// only when the field is null.
void OptionsMenu::onExit() {
    if (_scrollListener)
        rv::Director::getInstance()->getEventDispatcher()->removeEventListener(_scrollListener.get());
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
    // A second press within the 1.6 s a note lives (1.2 s shown, 0.4 s fading) replaces it instead
    // of stacking another on top.
    removeChildByTag(kResetNoteTag);
    rv::Label* note = rv::Label::createWithTTF(kResetNote, "Adventure.ttf", 34);
    if (!note) return;
    rv::Director* director = rv::Director::getInstance();
    note->setTextColor(rv::Color4B(250, 230, 180, 255));
    // Under the button wherever the screen is scrolled to.
    note->setPosition(director->getVisibleOrigin().x + director->getVisibleSize().width / 2.f,
                      kResetNoteY + _scroll);
    note->runAction(rv::Sequence::create(rv::DelayTime::create(kResetNoteSeconds), rv::FadeOut::create(0.4f),
                                         rv::RemoveSelf::create(), nullptr));
    // The note is a child of the layer, not of _content, hence the added _scroll: scrolled by 100
    // it stands at 196 + 100 = 296. Later scrolling does not carry it along.
    addChild(note, 3, kResetNoteTag);
}

void OptionsMenu::creditsCB(rv::Ref*) {
    auto makeCredits = [] { return static_cast<rv::Node*>(CreditsScreen::create()); };
    if (ScreenGate::isReady("credits")) {
        leaveTo(makeCredits, CreditsScreen::images());
        return;
    }
    if (_leaving) return;
    // Held through the fade and the wait, so another tap, the back key or a new drag does nothing
    // meanwhile.
    _leaving = true;
    // The credits' files are still arriving: the first half of the fade runs here, the wait is
    // at black under the ring, and the second half brings the credits up once they are in.
    ScreenGate::prefetch("credits");
    rv::LayerColor* black = rv::LayerColor::create(rv::Color4B(0, 0, 0, 0));
    black->setPosition(rv::Director::getInstance()->getVisibleOrigin());
    addChild(black, kBlackoutZ);
    black->runAction(rv::Sequence::create(rv::FadeTo::create(kFadeSeconds / 2, 255), rv::CallFunc::create([this, makeCredits] {
        ScreenGate::whenReady(this, "credits", [this, makeCredits] {
            // leaveTo() returns at once while _leaving is set, so the lock is lifted just before
            // the call.
            _leaving = false;
            leaveTo(makeCredits, CreditsScreen::images(), true);
        });
    }), nullptr));
}

void OptionsMenu::backCB(rv::Ref*) {
    leaveTo([] { return static_cast<rv::Node*>(MainMenu::create()); }, MainMenu::images());
}

void OptionsMenu::leaveTo(const std::function<rv::Node*()>& makeLayer, const std::vector<std::string>& images,
                          bool fadedOut) {
    if (_leaving) return;
    // Made before _leaving is set: if it fails, the screen stays usable and the button can be
    // tried again.
    rv::Node* layer = makeLayer();
    if (!layer) return;
    _leaving = true;
    rv::Scene* scene = rv::Scene::create();
    // The next screen's art decodes while the fade runs (it may have been freed since it last showed).
    scene->useImages(images);
    scene->addChild(layer);
    rv::TransitionFade* fade = rv::TransitionFade::create(kFadeSeconds, scene);
    // The first 0.6 s of the 1.2 s fade has already been shown by the black layer in creditsCB().
    if (fadedOut) fade->startAt(kFadeSeconds / 2);
    rv::Director::getInstance()->replaceScene(fade);
}
