/*
 * Builds a full-screen notice in two stages and reports its dismissal once. Entering the stage
 * adds a clear backdrop and fades it in; the end of the fade calls animateScene, which adds the
 * sign, explorer, button and sparkles. The button and the back event both lead to closeMenu, which
 * dispatches one of two custom events and leaves the notice in place. The message flag is read
 * when the text is made, the game-over flag only at closing.
 */
#include "TutorialIdolPurchase.h"

#include "ButtonPress.h"
#include "CustomEvents.h"
#include "FMODWrapper.h"
#include "FocusRing.h"
#include "GameDesign.h"
#include "ReducedMotion.h"
#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"

TutorialIdolPurchase* TutorialIdolPurchase::create() {
    // The new object starts with one reference: release on failure gives it up, while autorelease
    // on success leaves the notice alive only if something retains it.
    auto* notice = new TutorialIdolPurchase();
    if (!notice->init()) {
        notice->release();
        return nullptr;
    }
    notice->autorelease();
    return notice;
}

bool TutorialIdolPurchase::init() { return rv::Layer::init(); }

void TutorialIdolPurchase::onEnter() {
    rv::Layer::onEnter();
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();

    rv::Sprite* backdrop = rv::Sprite::create("bg.png");
    backdrop->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    backdrop->setOpacity(0);
    addChild(backdrop, 1);
    // The fade doubles as the timer: its end triggers animateScene, so changing 1.0f shifts
    // everything built there. Opacity must already be 0, or the backdrop would flash up first.
    backdrop->runAction(rv::Sequence::create(rv::FadeIn::create(1.0f),
                                             rv::CallFunc::create([this] { animateScene(); }), nullptr));
    // Escape / the back key closes the notice as its button does, once the button is there.
    if (!backListener)
        backListener = director->getEventDispatcher()->addCustomEventListener(rv::Application::kBackEvent,
                                                                              [this](rv::EventCustom*) {
                                                                                  if (closeButton)
                                                                                      closeMenu(this);
                                                                              });
}

void TutorialIdolPurchase::onExit() {
    // The listener holds a bare this, so it must leave the dispatcher when the notice leaves the
    // stage. Clearing the pointer lets a later onEnter register again.
    if (backListener) {
        rv::Director::getInstance()->getEventDispatcher()->removeEventListener(backListener.get());
        backListener.reset();
    }
    rv::Layer::onExit();
}

void TutorialIdolPurchase::update(float dt) { rv::Layer::update(dt); }

void TutorialIdolPurchase::animateScene() {
    // Entering the scene twice (a re-add) must not stack a second sign and button.
    if (animated) return;
    animated = true;

    const rv::Size visible = rv::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;

    rv::Sprite* sign = rv::Sprite::createWithSpriteFrameName("dialogWindow.png");
    sign->setAnchorPoint({0.5f, 1.f});
    sign->setScale(0.75f, 0.9f);
    const rv::Size signSize = sign->getContentSize();
    // The top edge starts one unscaled sign height above its resting place. With h = 640 and a
    // height of 400 it moves from 1056 to 656; the lower edge, at 0.9 scale, starts at 696, out of
    // view.
    sign->setPosition(w / 2.f, h + 16.f + signSize.height);
    addChild(sign, 3);
    sign->runAction(rv::Sequence::create(rv::DelayTime::create(0.5f),
                                         rv::MoveBy::create(0.5f, rv::Vec2(0.f, -signSize.height)), nullptr));

    message = rv::Label::createWithTTF(forMonkey ? kMonkeyText : kNewIdolText, "Adventure.ttf", 48.f);
    if (message) {
        message->setTextColor(rv::Color4B(247, 209, 72, 255));
        message->setAnchorPoint({0.5f, 0.5f});
        message->setAlignment(rv::TextHAlignment::CENTER);
        // These are the sign's own unscaled coordinates; as its child, the text drops and scales
        // with it.
        message->setPosition(signSize.width / 2.f, signSize.height / 2.f);
        sign->addChild(message, 0);
    }

    rv::Sprite* explorer = rv::Sprite::create("pat_purchase.png");
    explorer->setAnchorPoint({0.5f, 0.f});
    explorer->setPosition(w / 2.f, h + 32.f);
    addChild(explorer, 3);
    FMODWrapper* audio = FMODWrapper::getInstance();
    audio->PlaySingleEvent(audio->getEventID(SoundEvent::GenericSwipe));
    // Without a delay, the explorer arrives just as the sign starts to drop. Its lower edge ends
    // at h + 32 - h = 32.
    explorer->runAction(rv::MoveBy::create(0.5f, rv::Vec2(0.f, -h)));

    closeButton = rv::MenuItemImage::createWithSpriteFrameNames(
        "No_Up.png", "No_Down.png", ButtonPress::sounding([this](rv::Ref* sender) { closeMenu(sender); }));
    rv::Menu* menu = rv::Menu::create();
    if (closeButton) {
        closeButton->setScale(0.5f);
        closeButton->setMinimumTouchSize({GameDesign::kMinimumTouchPoints, GameDesign::kMinimumTouchPoints});
        closeButton->setAnchorPoint({0.5f, 0.5f});
        const rv::Size buttonSize = closeButton->getContentSize();
        // At half scale the button reaches a quarter of its content size from its centre. A width
        // of 120 puts the centre at w - 36 and the right edge at w - 6.
        closeButton->setPosition(w - buttonSize.width / 4.f - 6.f, buttonSize.height / 4.f + 6.f);
        menu->addItem(closeButton);
    }
    menu->setPosition(0.f, 0.f);
    addChild(menu, 3);
    if (FocusRing* focus = FocusRing::attach(this, "TutorialIdolPurchase"))
        focus->addMenuItem("Close", closeButton);

    runAction(rv::Sequence::create(rv::DelayTime::create(0.5f), rv::CallFunc::create([this] {
                                       rv::ParticleSystemQuad* sparkle = ReducedMotion::calm(
                                           rv::ParticleSystemQuad::create("Treasure_Pickup.plist"));
                                       if (!sparkle) return;
                                       const float width =
                                           rv::Director::getInstance()->getVisibleSize().width;
                                       sparkle->setPosition(width / 2.f + 66.5f, 478.f);
                                       sparkle->setDuration(-1.f);
                                       addChild(sparkle, 4);
                                   }),
                                   nullptr));
}

void TutorialIdolPurchase::closeMenu(rv::Ref*) {
    // One close only: a second press would move the scene on twice (two next boards, or a
    // second game-over screen over the first).
    if (closed) return;
    // Set before the dispatch, so a close that arrives while handlers run is refused too. Nothing
    // clears it, even if the notice is added again.
    closed = true;
    // The game-over handler removes this notice from inside the dispatch.
    rv::RefPtr<TutorialIdolPurchase> keepAlive(this);
    rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        forGameOver ? CustomEvents::kNewIdolGameOver : CustomEvents::kNewIdolNextLevel);
}
