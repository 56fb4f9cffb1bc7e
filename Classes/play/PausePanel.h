#pragma once
// The panel over a paused board: a dimmed screen, a stone dialog headed "Paused" and two buttons,
// Resume and Home. It claims every touch that reaches it, so nothing beneath can be tapped while
// it is up; what a button does is the owner's business (the two callbacks). The keys' focus
// starts on Resume; LEFT / RIGHT go between the two.
//
// The panel only shows the pause. Stopping the board's clock is the game layer's job: the panel
// must keep running while everything else stands still, so it is the one subtree the layer does
// not freeze.
//
// Ownership: an autoreleased layer; the dim, the dialog, the labels and the menu are children.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace rv {
class MenuItemImage;
}

class PausePanel : public rv::Layer {
  public:
    using Callback = std::function<void()>;

    // Null when a part cannot be made. The callbacks run from the buttons' touch end; either may
    // remove the panel.
    static PausePanel* create(Callback onResume, Callback onHome);

    void onEnter() override;
    void onExit() override;

    rv::MenuItemImage* getResumeButton() const { return resumeButton; }
    rv::MenuItemImage* getHomeButton() const { return homeButton; }

  private:
    PausePanel() = default;
    bool initWithCallbacks(Callback onResume, Callback onHome);

    Callback resumeCallback;
    Callback homeCallback;
    rv::MenuItemImage* resumeButton = nullptr;  // child of the panel's menu
    rv::MenuItemImage* homeButton = nullptr;    // child of the panel's menu
    rv::RefPtr<rv::EventListenerTouchOneByOne> blocker;
};
