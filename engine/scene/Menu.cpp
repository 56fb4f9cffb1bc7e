/*
 * Routes touches to the image buttons among the menu's children. One listener is built at init,
 * added to the dispatcher on enter and removed on exit; its call-backs share _selected, the item
 * pressed by the current touch. A touch that begins on an item sets it, moves show the item
 * pressed or released, and the end clears it and may activate the item.
 */
#include "engine/scene/Menu.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/SceneServices.h"

namespace rv {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItemImage*>& items) {
    auto* m = new Menu();
    if (!m->initWithArray(items)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

Menu::~Menu() {
    if (_listener) _listener->release();
}

bool Menu::initWithArray(const std::vector<MenuItemImage*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2::ZERO);
    int z = 0;
    // Rising z orders keep the list's order in drawing and hit tests; a null item uses up a number
    // but adds nothing.
    for (MenuItemImage* item : items) addItem(item, z++);

    _listener = EventListenerTouchOneByOne::create();
    // This reference keeps the listener alive between onExit() and the next onEnter(); the
    // destructor gives it up.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) {
        // A second touch is refused while an item is held.
        if (_selected || !takesTouches()) return false;
        MenuItemImage* item = itemAt(touch->getLocation());
        if (!item) return false;
        _selected = item;
        item->selected();
        return true;
    };
    _listener->onTouchMoved = [this](Touch* touch, Event*) {
        if (!_selected) return;
        MenuItemImage* item = itemAt(touch->getLocation());
        if (item == _selected) {
            _selected->selected();
        } else {
            _selected->unselected();
        }
    };
    _listener->onTouchEnded = [this](Touch* touch, Event*) {
        MenuItemImage* item = _selected;
        _selected = nullptr;
        if (!item) return;
        item->unselected();
        // activate() comes last, with _selected already cleared, because its call-back may remove
        // this menu.
        if (takesTouches() && itemAt(touch->getLocation()) == item) item->activate();
    };
    _listener->onTouchCancelled = [this](Touch*, Event*) {
        if (_selected) _selected->unselected();
        _selected = nullptr;
    };
    return true;
}

void Menu::addItem(MenuItemImage* item, int localZOrder, int tag) {
    if (item) addChild(item, localZOrder, tag);
}

void Menu::onEnter() {
    Layer::onEnter();
    SceneServices::get().eventDispatcher().addEventListenerWithSceneGraphPriority(_listener, this);
}

void Menu::onExit() {
    SceneServices::get().eventDispatcher().removeEventListener(_listener);
    _selected = nullptr;
    Layer::onExit();
}

bool Menu::takesTouches() const {
    if (!_enabled || !isRunning()) return false;
    // A hidden ancestor hides the menu without changing its own flag, so the whole chain is
    // checked.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItemImage* Menu::itemAt(const Vec2& worldPoint) const {
    // Front-most first: the last drawn item wins where items overlap.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->getWorldRect().containsPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the gap counted after the last item. Two items 40 high with
    // padding 5 give 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float total = -padding;
    for (Node* c : getChildren()) total += c->getContentSize().height * c->getScaleY() + padding;
    float y = total / 2.f;
    for (Node* c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0.f, y - h / 2.f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float total = -padding;
    for (Node* c : getChildren()) total += c->getContentSize().width * c->getScaleX() + padding;
    // Widths 100 and 60 with padding 10 total 170: x starts at -85 and the centres are -35 and 55.
    float x = -total / 2.f;
    for (Node* c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2.f, 0.f);
        x += w + padding;
    }
}

}  // namespace rv
