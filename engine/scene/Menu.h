#pragma once
// A layer of image buttons taking touches through the event dispatcher (one-by-one, swallowing,
// at the menu's scene-graph priority). A touch that begins on an enabled item claims it and shows
// it pressed; the item's call-back runs when the touch ends on it. A hidden menu (or one under a
// hidden parent), a disabled one, or one that is not running takes no touch.
//
// The menu's content size is the visible size and its position (0, 0), so items are placed in
// design points.
#include <vector>

#include "engine/scene/Layer.h"

namespace rv {

class EventListenerTouchOneByOne;
class MenuItemImage;
class Touch;

class Menu : public Layer {
public:
    // Items end with a nullptr: Menu::create(a, b, c, nullptr); the list may also be given whole.
    static Menu* create();
    template <class... Items>
    static Menu* create(MenuItemImage* first, Items... rest) {
        std::vector<MenuItemImage*> items{first};
        (pushItem(items, rest), ...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItemImage*>& items);
    ~Menu() override;

    void addItem(MenuItemImage* item, int localZOrder = 0, int tag = -1);
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void onEnter() override;
    void onExit() override;

    // Lay the items out in a column / row centred on the menu's origin.
    void alignItemsVertically(float padding = 5.f);
    void alignItemsHorizontally(float padding = 5.f);

protected:
    Menu() = default;
    bool initWithArray(const std::vector<MenuItemImage*>& items);

private:
    static void pushItem(std::vector<MenuItemImage*>& items, MenuItemImage* item) {
        if (item) items.push_back(item);
    }
    static void pushItem(std::vector<MenuItemImage*>&, std::nullptr_t) {}
    bool takesTouches() const;
    MenuItemImage* itemAt(const Vec2& worldPoint) const;

    bool _enabled = true;
    EventListenerTouchOneByOne* _listener = nullptr;
    MenuItemImage* _selected = nullptr;  // a child while set
};

}  // namespace rv
