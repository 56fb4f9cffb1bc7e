#pragma once
// How keys and pad buttons get about one screen: a list of items (buttons, sliders, idols, or
// anything a touch can use there), one of them focused.
//
// Keys (EventKey::Nav): a direction moves the focus to the nearest usable item that way (the
// distance across the direction counts double, so a column is followed before a jump sideways;
// at the edge the focus stays); LEFT / RIGHT on an item that adjusts (a slider) adjust it
// instead, and the release of the key ends the adjustment; ACTIVATE presses the focused item and
// its release lets it go, as the beginning and the end of a touch on it would; a direction
// pressed in between cancels the press, as a touch sliding off the item does. A held key's
// repeats move and adjust again, but press nothing twice. BACK and MENU are left to the screen.
//
// The focus starts on the first usable item, before anything shows it, so the first ACTIVATE
// already presses it. Where the focus is shows only while the input mode is KEYS, the last thing
// used being a key (showHighlight / hideHighlight, drawn by the game's subclass); the direction
// that brings the keys back after the pointer only brings the focus into view. When the focused item stops
// being usable (hidden, disabled, moved off the screen), the focus goes to the nearest usable one, or waits
// there until it is usable again when none is. Every change of the focused item traces "focus SCREEN ITEM".
//
// An item is usable while its node runs, is visible with all its parents, is not scaled away,
// lies at least partly on the screen (unless `offScreen` allows otherwise: a screen that scrolls
// brings it in through onFocus) and its own `usable` says so.
//
// Keys come through a key listener at the group's scene-graph priority: the front-most group of
// the running scene hears them first, and it takes every direction and ACTIVATE it hears while it
// runs and is visible (a dialog's group keeps the keys from the screen under it), whether or not
// anything can move. A paused group (a frozen board) hears nothing.
//
// Ownership: an autoreleased node, a child of its screen. Each item retains its node, so a press
// that takes the screen away (a notice's button removes the notice) leaves nothing dangling; an
// item's node is therefore never the group's own parent or ancestor. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListenerKey.h"
#include "engine/scene/Node.h"

namespace rv {

class EventKey;
class MenuItemImage;

class FocusGroup : public Node {
public:
    struct Item {
        std::string name;                      // for the trace: the button's word, say
        RefPtr<Node> node;                     // what the highlight frames
        std::function<void()> press;           // ACTIVATE pressed
        std::function<void()> release;         // ACTIVATE released after a press on this item
        std::function<void()> cancel;          // the press abandoned (focus moved away meanwhile)
        std::function<void(int step)> adjust;  // LEFT (-1) / RIGHT (+1); empty: they move the focus
        std::function<void()> adjustDone;      // the LEFT / RIGHT key let go after an adjustment
        std::function<bool()> usable;          // empty: always, when the node is usable
        bool offScreen = false;                // usable also where the screen does not show it
    };

    // `screen` names the group in the trace (the screen's class, or its dialog's).
    static FocusGroup* create(const std::string& screen);

    void addItem(Item item);
    // A button of a Menu, pressed as a touch presses it: the pressed look on ACTIVATE, the
    // call-back on its release. Usable while the item and its menu take touches. buttonItem()
    // makes the item for a caller to change before adding it.
    void addMenuItem(const std::string& name, MenuItemImage* button);
    static Item buttonItem(const std::string& name, MenuItemImage* button);
    // Moves the focus to the named item (a screen choosing where it starts); false when there is none.
    bool focus(const std::string& name);
    // Called when the focus moves to an item (a scrolling screen brings it into view).
    void setOnFocus(std::function<void(const Item&)> onFocus) { _onFocus = std::move(onFocus); }

    const std::string& getScreen() const { return _screen; }
    // The focused item's name, empty before any item is usable.
    std::string getFocusedName() const;
    const Item* getFocused() const;
    bool isHighlightShown() const { return _shown; }
    bool isUsable(const Item& item) const;

    void onEnter() override;
    void onExit() override;
    // Follows the focused item (it may move, grow, vanish) and shows or hides the highlight.
    void update(float dt) override;

protected:
    FocusGroup() = default;
    bool initWithScreen(const std::string& screen);
    // Draws where the focus is: `box` is the focused item's box in the group's own space. Called
    // every frame while shown; the default draws nothing.
    virtual void showHighlight(const Rect& box);
    virtual void hideHighlight();

private:
    void onKey(EventKey* event, bool pressed);
    void move(int dx, int dy);
    // The focused item, after moving off an item that is no longer usable.
    Item* current();
    void setFocus(int index);
    Rect worldBox(const Item& item) const;
    void refreshHighlight();

    std::string _screen;
    std::vector<Item> _items;
    int _focused = -1;
    int _pressed = -1;   // the item ACTIVATE pressed, until its release
    int _adjusted = -1;  // the item LEFT / RIGHT adjusted, until the key's release
    bool _shown = false;
    Vec2 _lastCentre;  // where the focused item was last seen, world space
    bool _seen = false;
    std::function<void(const Item&)> _onFocus;
    RefPtr<EventListenerKey> _listener;
};

}  // namespace rv
