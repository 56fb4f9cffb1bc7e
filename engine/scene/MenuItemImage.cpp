/*
 * Shows one of two child sprites according to whether the button is pressed, and runs a call-back
 * when activated. The factories end in initWithSprites(), which takes the size from the normal
 * sprite and adds both as children. After that, selected() and unselected() swap their visibility,
 * and getWorldRect() gives the area for hit tests.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace rv {

MenuItemImage::MenuItemImage() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback) {
    // With no pressed image named, the normal one is used for the second sprite too, so the button
    // looks the same when pressed.
    return createWithSprites(Sprite::create(normalImage),
                             Sprite::create(selectedImage.empty() ? normalImage : selectedImage), std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& selectedFrame, Callback callback) {
    return createWithSprites(Sprite::createWithSpriteFrameName(normalFrame),
                             Sprite::createWithSpriteFrameName(selectedFrame.empty() ? normalFrame : selectedFrame),
                             std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Callback callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithSprites(normal, selected, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Callback callback) {
    // A normal sprite is required, as unselected() uses it unchecked; the pressed one may be null.
    if (!Node::init() || !normal) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _normal = normal;
    _selectedImage = selected;
    _callback = std::move(callback);
    setContentSize(normal->getContentSize());
    for (Sprite* s : {normal, selected}) {
        if (!s) continue;
        s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        s->setPosition(Vec2::ZERO);
        addChild(s);
    }
    unselected();
    return true;
}

void MenuItemImage::setEnabled(bool enabled) {
    _enabled = enabled;
    // Disabling a pressed item shows it released at once.
    if (!enabled) unselected();
}

void MenuItemImage::selected() {
    _selected = true;
    if (_selectedImage) {
        _normal->setVisible(false);
        _selectedImage->setVisible(true);
    }
}

void MenuItemImage::unselected() {
    _selected = false;
    _normal->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
}

void MenuItemImage::activate() {
    if (!_enabled || !_callback) return;
    // The call-back may remove the menu (a scene change): keep this item alive through it.
    RefPtr<MenuItemImage> self(this);
    // Run a copy: the call-back may call setCallback(), which would replace the function while it
    // runs.
    Callback cb = _callback;
    cb(this);
}

Rect MenuItemImage::getWorldRect() const {
    Rect r = getNodeToWorldTransform().applyToRect(Rect(Vec2(), getContentSize()));
    // A picture 30 wide at x 100 with a minimum of 44 moves to x 93, so its centre stays at 115.
    if (r.size.width < _minimumTouchSize.width) {
        r.origin.x -= (_minimumTouchSize.width - r.size.width) / 2.f;
        r.size.width = _minimumTouchSize.width;
    }
    if (r.size.height < _minimumTouchSize.height) {
        r.origin.y -= (_minimumTouchSize.height - r.size.height) / 2.f;
        r.size.height = _minimumTouchSize.height;
    }
    return r;
}

}  // namespace rv
