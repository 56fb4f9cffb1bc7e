#pragma once
// A button made of two images (normal and pressed), shown one at a time; the call-back runs when
// a touch that began on the item ends on it. Content size is the normal image's; anchor centre.
// Images are files or sprite frames; a missing one shows the sprite placeholder.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace rv {

class Sprite;

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback);
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                                     Callback callback);
    // The item takes the two sprites as children.
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Callback callback);

    void setCallback(Callback callback) { _callback = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }

    // Called by the Menu.
    virtual void selected();
    virtual void unselected();
    virtual void activate();
    // The box in world space that takes the item's touches: its picture's, grown about its
    // centre to the minimum touch size where the picture is smaller.
    Rect getWorldRect() const;
    // The least width and height in world points a touch counts in, whatever the picture's size
    // (a finger needs about 44 CSS pixels); none by default.
    void setMinimumTouchSize(const Size& size) { _minimumTouchSize = size; }

    Sprite* getNormalImage() const { return _normal; }
    Sprite* getSelectedImage() const { return _selectedImage; }

protected:
    MenuItemImage();
    bool initWithSprites(Sprite* normal, Sprite* selected, Callback callback);

private:
    Sprite* _normal = nullptr;
    Sprite* _selectedImage = nullptr;
    Callback _callback;
    Size _minimumTouchSize;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace rv
