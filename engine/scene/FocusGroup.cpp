/*
 * Sends key events to one focused item of a screen and keeps the focus on something usable. Key
 * handling and the per-frame update both go through current(), which hands the focus over when its
 * item drops out, and refreshHighlight(), which records where the focused item is so that the
 * handover can find the nearest one. _focused, _pressed and _adjusted are indices into _items, or
 * -1 for none; items are only ever appended, so an index keeps meaning the same item.
 */
#include "engine/scene/FocusGroup.h"

#include <cmath>
#include <limits>

#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKey.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/SceneServices.h"

namespace rv {
namespace {
bool shownAllTheWayUp(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace

FocusGroup* FocusGroup::create(const std::string& screen) {
    auto* group = new FocusGroup();
    if (!group->initWithScreen(screen)) {
        delete group;
        return nullptr;
    }
    group->autorelease();
    return group;
}

bool FocusGroup::initWithScreen(const std::string& screen) {
    if (!Node::init()) return false;
    _screen = screen;
    _listener = EventListenerKey::create();
    // The call-backs hold a plain `this`; the listener is registered only from onEnter() to
    // onExit().
    _listener->onKeyPressed = [this](EventKey* e) { onKey(e, true); };
    _listener->onKeyReleased = [this](EventKey* e) { onKey(e, false); };
    return true;
}

void FocusGroup::addItem(Item item) {
    _items.push_back(std::move(item));
    // An item whose node is not running yet fails isUsable(), so the first focus is then left to
    // current().
    if (_focused < 0 && isUsable(_items.back())) setFocus(int(_items.size()) - 1);
}

void FocusGroup::addMenuItem(const std::string& name, MenuItemImage* button) {
    if (button) addItem(buttonItem(name, button));
}

FocusGroup::Item FocusGroup::buttonItem(const std::string& name, MenuItemImage* button) {
    Item item;
    item.name = name;
    item.node = button;
    // The call-backs capture the button without retaining it; item.node holds the reference that
    // keeps it valid.
    item.press = [button] { button->selected(); };
    item.release = [button] {
        // The pressed look goes first, because activate() may take the whole screen away.
        button->unselected();
        button->activate();
    };
    item.cancel = [button] { button->unselected(); };
    // What lets a touch reach it: Menu refuses touches while disabled; the item while disabled.
    item.usable = [button] {
        const auto* menu = dynamic_cast<const Menu*>(button->getParent());
        return button->isEnabled() && (!menu || menu->isEnabled());
    };
    return item;
}

bool FocusGroup::focus(const std::string& name) {
    for (size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].name != name) continue;
        // Usability is not checked: an unusable item holds the focus only until current() finds a
        // usable one.
        setFocus(int(i));
        return true;
    }
    return false;
}

std::string FocusGroup::getFocusedName() const {
    return _focused >= 0 ? _items[size_t(_focused)].name : std::string();
}

const FocusGroup::Item* FocusGroup::getFocused() const {
    return _focused >= 0 ? &_items[size_t(_focused)] : nullptr;
}

Rect FocusGroup::worldBox(const Item& item) const {
    return item.node->getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, item.node->getContentSize()));
}

bool FocusGroup::isUsable(const Item& item) const {
    // The null test has to come first, since worldBox() dereferences the node.
    if (!item.node || !item.node->isRunning() || !shownAllTheWayUp(item.node.get())) return false;
    const Rect box = worldBox(item);
    if (box.size.width < 1.f || box.size.height < 1.f) return false;
    if (!item.offScreen) {
        const SceneServices& services = SceneServices::get();
        const Rect screen(services.getVisibleOrigin(), services.getVisibleSize());
        // The comparisons are strict, so a box that only touches the edge is off the screen: one
        // ending at x = 0 when the screen starts at 0 does not overlap.
        const bool overlaps = box.getMaxX() > screen.getMinX() && box.getMinX() < screen.getMaxX() &&
                              box.getMaxY() > screen.getMinY() && box.getMinY() < screen.getMaxY();
        if (!overlaps) return false;
    }
    return !item.usable || item.usable();
}

void FocusGroup::setFocus(int index) {
    if (index == _focused) return;
    // Set before the call-back, so that code in _onFocus already sees the new focus.
    _focused = index;
    const Item& item = _items[size_t(index)];
    Trace::emit("focus", _screen + " " + item.name);
    if (_onFocus) _onFocus(item);
}

FocusGroup::Item* FocusGroup::current() {
    if (_focused >= 0 && isUsable(_items[size_t(_focused)])) return &_items[size_t(_focused)];
    // The focused item is gone: the nearest usable one takes over (the first, when nothing was
    // focused yet), and the focus waits where it is while nothing is usable.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < _items.size(); ++i) {
        if (!isUsable(_items[i])) continue;
        // Until refreshHighlight() has measured a focused item, _lastCentre holds no real position
        // to compare with, so list order decides.
        if (!_seen) {
            best = int(i);
            break;
        }
        const Rect box = worldBox(_items[i]);
        const float dx = box.getMidX() - _lastCentre.x, dy = box.getMidY() - _lastCentre.y;
        // The squared distance is enough for comparing, so no root is taken.
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    if (best < 0) return nullptr;
    // ACTIVATE is still held on an item that loses the focus. Clearing _pressed makes the coming
    // release do nothing.
    if (_pressed >= 0 && _pressed != best) {
        if (_items[size_t(_pressed)].cancel) _items[size_t(_pressed)].cancel();
        _pressed = -1;
    }
    setFocus(best);
    return &_items[size_t(best)];
}

void FocusGroup::move(int dx, int dy) {
    Item* from = current();
    if (!from) return;
    const Rect box = worldBox(*from);
    const Vec2 at(box.getMidX(), box.getMidY());
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < _items.size(); ++i) {
        // current() may just have changed _focused, so this skips the item the move really starts
        // from.
        if (int(i) == _focused || !isUsable(_items[i])) continue;
        const Rect other = worldBox(_items[i]);
        const float ox = other.getMidX() - at.x, oy = other.getMidY() - at.y;
        const float along = ox * float(dx) + oy * float(dy);
        if (along < 1.f) continue;  // not that way
        const float across = std::fabs(ox * float(dy) - oy * float(dx));
        // Going right (dx 1, dy 0), an item offset by (100, 30) has along 100 and across 30,
        // scoring 10000 + 3600 = 13600. One at (60, 60) scores 3600 + 14400 = 18000 and loses,
        // although it is nearer in a straight line.
        const float score = along * along + 4.f * across * across;
        if (score < bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    // With nothing that way, the focus stays and so does a press still held.
    if (best < 0) return;
    if (_pressed >= 0) {
        if (_items[size_t(_pressed)].cancel) _items[size_t(_pressed)].cancel();
        _pressed = -1;
    }
    setFocus(best);
}

void FocusGroup::onKey(EventKey* event, bool pressed) {
    using Nav = EventKey::Nav;
    const Nav nav = event->getNav();
    if (nav == Nav::NONE || nav == Nav::BACK || nav == Nav::MENU) return;
    if (!shownAllTheWayUp(this)) return;
    event->stopPropagation();
    // A press may close the screen this group is on (a notice's button removes the notice).
    RefPtr<FocusGroup> keepAlive(this);
    Item* item = current();
    // Records the item's position before the key acts, in case the action makes the item vanish.
    refreshHighlight();
    if (!item) return;
    const int index = _focused;

    if (nav == Nav::ACTIVATE) {
        if (pressed && !event->isRepeat() && _pressed < 0) {
            // Set before the call-back: if press() takes the screen away, onExit() resets this to
            // -1, and assigning afterwards would undo that.
            _pressed = index;
            if (item->press) item->press();
        } else if (!pressed && _pressed == index) {
            // Reached only when the pressed item still has the focus; a press cancelled by a move
            // has already set _pressed to -1.
            _pressed = -1;
            if (item->release) item->release();
        }
        refreshHighlight();
        return;
    }
    const bool sideways = nav == Nav::LEFT || nav == Nav::RIGHT;
    if (!pressed) {
        if (sideways && _adjusted == index) {
            _adjusted = -1;
            if (item->adjustDone) item->adjustDone();
        }
        return;
    }
    // Out of pointer mode, the first direction shows where the focus is and does nothing else.
    if (event->isFirstOfKeys()) return;
    if (sideways && item->adjust) {
        // Repeats of a held key set the same index again, so adjustDone runs once, on the release.
        _adjusted = index;
        item->adjust(event->stepX());
        return;
    }
    move(event->stepX(), event->stepY());
    refreshHighlight();
}

void FocusGroup::onEnter() {
    Node::onEnter();
    SceneServices::get().eventDispatcher().addEventListenerWithSceneGraphPriority(_listener.get(), this);
    scheduleUpdate();
}

void FocusGroup::onExit() {
    SceneServices::get().eventDispatcher().removeEventListener(_listener.get());
    unscheduleUpdate();
    // A key held while the group leaves is forgotten, so its release does nothing if the group has
    // entered again by then.
    _pressed = _adjusted = -1;
    Node::onExit();
}

void FocusGroup::update(float dt) {
    Node::update(dt);
    // Called for its side effect: it moves the focus off an item that became unusable since the
    // last frame, even when no key is pressed.
    current();
    refreshHighlight();
}

void FocusGroup::refreshHighlight() {
    const bool keys = SceneServices::get().eventDispatcher().getInputMode() == EventDispatcher::InputMode::KEYS;
    const Item* item =
        _focused >= 0 && isUsable(_items[size_t(_focused)]) ? &_items[size_t(_focused)] : nullptr;
    if (item) {
        const Rect box = worldBox(*item);
        // Recorded in pointer mode too, ahead of the return below, and only while the item is
        // usable. It therefore still holds the last good position when current() needs a
        // replacement.
        _lastCentre = Vec2(box.getMidX(), box.getMidY());
        _seen = true;
    }
    if (!keys || !item) {
        // The hide call-back runs once per showing, not on each frame without a highlight.
        if (_shown) hideHighlight();
        _shown = false;
        return;
    }
    const Rect world = worldBox(*item);
    const Vec2 a = convertToNodeSpace(world.origin);
    const Vec2 b = convertToNodeSpace(Vec2(world.getMaxX(), world.getMaxY()));
    // Opposite corners are converted separately, and the group's transform may flip an axis.
    // Corners at x = 50 and x = 10 still give a box starting at 10 with width 40.
    showHighlight(Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
    _shown = true;
}

void FocusGroup::showHighlight(const Rect&) {}

void FocusGroup::hideHighlight() {}

}  // namespace rv
