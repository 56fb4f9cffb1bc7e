#pragma once
// The game's look of the keys' focus: four gold corner brackets about the focused button, glowing
// softly (an opacity pulse, no movement). A FocusGroup (engine) does the rest: which item is
// focused, how the keys move it, when it shows.
//
// attach() is how a screen gets one: a new ring on top of everything else the screen holds. Its
// corners are one small image of their own, kCornerImage, which every screen with a ring lists
// among the images it draws (a sheet would hold a screen's memory for four corners).
//
// Ownership: an autoreleased node, a child of its screen; the corners are its children.
#include <array>
#include <string>

#include "engine/scene/FocusGroup.h"

namespace rv {
class Sprite;
}

class FocusRing : public rv::FocusGroup {
public:
    static constexpr int kZOrder = 1000;
    static constexpr const char* kCornerImage = "focus_corner.png";
    // How far the brackets' corners stand outside the button's box, in points, and how far inside
    // its picture a bracket's corner is drawn.
    static constexpr float kOutset = 14.f;
    static constexpr float kArtInset = 10.f;

    // Null when the node cannot be made.
    static FocusRing* create(const std::string& screen);
    // A new ring added to `screen` at kZOrder, named `name` in the trace; null (nothing added)
    // when it cannot be made.
    static FocusRing* attach(rv::Node* screen, const std::string& name);

    // The corners' box of the last showing, in the ring's own space (for tests and screenshots).
    const rv::Rect& getShownBox() const { return _box; }

protected:
    void showHighlight(const rv::Rect& box) override;
    void hideHighlight() override;

private:
    FocusRing() = default;
    bool initRing(const std::string& screen);

    std::array<rv::Sprite*, 4> _corners{};  // children: top-left, top-right, bottom-right, bottom-left
    rv::Rect _box;
};
