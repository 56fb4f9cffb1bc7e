/*
 * Builds a modal dialog over the board: a dim backdrop, a heading and two captioned buttons that
 * call back to the creator. The panel neither removes itself nor resumes anything; that is left to
 * the callbacks. initWithCallbacks() prepares everything once, including a listener that claims
 * touches, and onEnter() and onExit() register and remove that listener, so that it works only
 * while the panel is in the scene. Backdrop, dialog and buttons are required, while the heading,
 * captions and focus ring may fail without stopping the panel.
 */
#include "PausePanel.h"

#include <algorithm>

#include "ButtonPress.h"
#include "FocusRing.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {

const rv::Color4B kDim(0, 0, 0, 150);
const rv::Color4B kCaptionInk(236, 206, 140, 255);
const rv::Color3B kHeadingInk(112, 80, 15);
constexpr float kDialogY = 560.f;
// Dialog-local layout (the dialog frame is 660 x 320): heading on top, the two buttons side by
// side with their words under them.
constexpr float kButtonScale = 0.7f;
// Offsets from the dialog's centre, (330, 160) at that frame size: the buttons land at (200, 162)
// and (460, 162), the captions at y 64 and the heading at y 244.
constexpr float kButtonDx = 130.f;
constexpr float kButtonDy = 2.f;
constexpr float kCaptionDy = -96.f;
constexpr float kHeadingDy = 84.f;

// Null when the font gives no label; the callers then leave the words out and the button works
// without them.
rv::Label* caption(const char* text, float x, float y) {
    rv::Label* label = rv::Label::createWithTTF(text, "Adventure.ttf", 36);
    if (!label) return nullptr;
    label->setTextColor(kCaptionInk);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(x, y);
    return label;
}

}  // namespace

PausePanel* PausePanel::create(Callback onResume, Callback onHome) {
    auto* panel = new PausePanel();
    if (!panel->initWithCallbacks(std::move(onResume), std::move(onHome))) {
        // A failed panel has not reached the autorelease pool, so it is deleted directly;
        // pauseBoard() takes the null as a reason not to pause.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool PausePanel::initWithCallbacks(Callback onResume, Callback onHome) {
    if (!rv::Layer::init()) return false;
    setTraceName("PausePanel");
    resumeCallback = std::move(onResume);
    homeCallback = std::move(onHome);

    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();

    rv::LayerColor* dim = rv::LayerColor::create(kDim, visible.width, visible.height);
    if (!dim) return false;
    dim->setPosition(origin);
    addChild(dim, 0);

    rv::Sprite* dialog = rv::Sprite::createWithSpriteFrameName("dialogWindow.png");
    if (!dialog) return false;
    const rv::Size size = dialog->getContentSize();
    dialog->setPosition(origin.x + visible.width / 2.f, kDialogY);
    // Narrow screens shrink the dialog as the idol room's panel shrinks.
    dialog->setScale(std::min(visible.width / 700.f, 1.f));
    // Buttons, words and heading are children of the dialog, so they shrink with it: a visible
    // width of 630 gives a scale of 0.9.
    addChild(dialog, 1);

    const float cx = size.width / 2.f, cy = size.height / 2.f;
    if (rv::Label* heading = rv::Label::createWithBMFont("rv_font.fnt", "Paused", rv::TextHAlignment::CENTER)) {
        heading->setAnchorPoint({0.5f, 0.5f});
        heading->setPosition(cx, cy + kHeadingDy);
        heading->setScale(0.5f);
        heading->setColor(kHeadingInk);
        dialog->addChild(heading, 2);
    }

    resumeButton = rv::MenuItemImage::createWithSpriteFrameNames("resumeButton.png", "resumeButton.png",
                                                                 ButtonPress::sounding([this](rv::Ref*) {
                                                                     if (resumeCallback) resumeCallback();
                                                                 }));
    homeButton = rv::MenuItemImage::createWithSpriteFrameNames("homeButton.png", "homeButton.png",
                                                               ButtonPress::sounding([this](rv::Ref*) {
                                                                   if (homeCallback) homeCallback();
                                                               }));
    if (!resumeButton || !homeButton) return false;
    resumeButton->setPosition(cx - kButtonDx, cy + kButtonDy);
    resumeButton->setScale(kButtonScale);
    homeButton->setPosition(cx + kButtonDx, cy + kButtonDy);
    homeButton->setScale(kButtonScale);
    rv::Menu* menu = rv::Menu::create(resumeButton, homeButton, nullptr);
    if (!menu) return false;
    // The menu sits at the dialog's origin, so that the item positions are dialog-local like those
    // of the captions.
    menu->setPosition(0.f, 0.f);
    dialog->addChild(menu, 3);

    if (rv::Label* words = caption("Resume", cx - kButtonDx, cy + kCaptionDy)) dialog->addChild(words, 2);
    if (rv::Label* words = caption("Home", cx + kButtonDx, cy + kCaptionDy)) dialog->addChild(words, 2);

    if (FocusRing* focus = FocusRing::attach(this, "PausePanel")) {
        focus->addMenuItem("Resume", resumeButton);
        focus->addMenuItem("Home", homeButton);
    }

    // Claims every touch: a tap beside the buttons must not reach the board, its idols or the
    // pause button below.
    blocker = rv::EventListenerTouchOneByOne::create();
    // Claiming alone would still let a touch pass on; swallowing is what keeps it from the
    // listeners further down.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](rv::Touch*, rv::Event*) { return true; };
    return true;
}

void PausePanel::onEnter() {
    rv::Layer::onEnter();
    // The panel's place in the scene graph sets the order: its buttons, drawn in front of it, are
    // offered a touch before the blocker.
    rv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker.get(), this);
}

void PausePanel::onExit() {
    rv::Director::getInstance()->getEventDispatcher()->removeEventListener(blocker.get());
    rv::Layer::onExit();
}
