#pragma once
// Every menu and HUD button answers a press with the same short sound, at the effects volume,
// before it does what it does: the button's call-back is made with sounding().
#include "engine/scene/MenuItemImage.h"

class ButtonPress {
  public:
    // The press sound, then `action`.
    static rv::MenuItemImage::Callback sounding(rv::MenuItemImage::Callback action);
    // The press sound alone (a one-shot).
    static void play();
};
