/*
 * Stops and restarts a running board around the pause panel, whose pointer doubles as the paused
 * flag. pauseBoard() makes the panel, freezes the nodes below the layer and notes the engine time;
 * resumeBoard() adds the elapsed span to pausedSeconds, removes the panel and wakes the same
 * nodes. createControls() gives the player the button and the back key, and dropControls() has to
 * follow it on exit because the key's listener calls into this object.
 */
#include "PauseControl.h"

#include <cmath>
#include <string>

#include "BoardCursor.h"
#include "ButtonPress.h"
#include "FMODWrapper.h"
#include "GameDesign.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "PausePanel.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"

namespace {

double engineSeconds() { return rv::Director::getInstance()->getTotalTime(); }

}  // namespace

// Rounded once, from seconds: rounding the engine time and the paused span apart could move a
// tap by a millisecond against the same play without the pause.
int64_t PauseControl::boardTimeMs() const { return std::llround((engineSeconds() - pausedSeconds) * 1000.0); }

void PauseControl::createControls() {
    rv::Director* director = rv::Director::getInstance();
    button = rv::MenuItemImage::createWithSpriteFrameNames(
        "pauseButton.png", "pauseButton.png", ButtonPress::sounding([this](rv::Ref*) { pauseBoard(); }));
    // Without its image there is no button, yet the back key below still pauses.
    if (button) {
        button->setScale(kButtonScale);
        button->setMinimumTouchSize({GameDesign::kMinimumTouchPoints, GameDesign::kMinimumTouchPoints});
        button->setPosition(director->getVisibleOrigin().x + kButtonInset, kButtonY);
        rv::Menu* menu = rv::Menu::create(button, nullptr);
        menu->setPosition(0.f, 0.f);
        layer.addChild(menu, kButtonZ, GameLayer::kPauseButtonTag);
    }
    backListener = rv::EventListenerCustom::create(rv::Application::kBackEvent, [this](rv::EventCustom*) {
        if (isBoardPaused()) {
            resumeBoard();
        } else {
            pauseBoard();
        }
    });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(backListener.get(), 1);
}

void PauseControl::setPlayOver(bool over) {
    playOver = over;
    if (button) button->setVisible(!over);
    // The keys' cursor goes with the play on the board, and comes back with the Cat's reset.
    GameLevel* board = layer.getBoard();
    if (board && board->getCursor()) board->getCursor()->setEnabled(!over);
}

bool PauseControl::canPause() const { return !playOver && !isBoardPaused() && layer.isRunning(); }

void PauseControl::pauseBoard() {
    if (!canPause()) return;
    GameLayer* owner = &layer;
    panel = PausePanel::create([this] { resumeBoard(); }, [owner] { owner->mainMenuCallback(owner); });
    // The panel is made before anything is stopped, so a failure here leaves the board running and
    // the pointer null.
    if (!panel) return;
    freeze();
    layer.addChild(panel, kPanelZ, GameLayer::kPausePanelTag);
    pauseBeganAt = engineSeconds();
    FMODWrapper::getInstance()->duckGameMusic(true);
    rv::Trace::emit("pause", "on");
}

void PauseControl::resumeBoard() {
    if (!isBoardPaused()) return;
    // A first pause from 10.0 to 14.5 s adds 4.5, so at engine time 20.0 s boardTimeMs() gives
    // 15500. The check above keeps a second call from adding the span again.
    pausedSeconds += engineSeconds() - pauseBeganAt;
    layer.removeChild(panel);
    panel = nullptr;
    thaw();
    FMODWrapper::getInstance()->duckGameMusic(false);
    rv::Trace::emit("pause", "off");
}

void PauseControl::freeze() {
    rv::Director::getInstance()->getActionManager()->pauseTarget(&layer);
    // Depth first over everything below the layer; nodes that are not running stay as they are
    // and are not woken on resume.
    std::vector<rv::Node*> pending(layer.getChildren().begin(), layer.getChildren().end());
    while (!pending.empty()) {
        rv::Node* node = pending.back();
        pending.pop_back();
        // Skipping before the children are pushed leaves out the panel's whole subtree, so its
        // buttons stay live.
        if (node == panel) continue;
        if (node->isRunning()) {
            node->pause();
            // Held by reference, so a node removed during the pause is still valid when thaw()
            // looks at it.
            frozenNodes.emplace_back(node);
        }
        pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }
}

void PauseControl::thaw() {
    for (const rv::RefPtr<rv::Node>& node : frozenNodes) {
        // A node that left the scene during the pause is not resumed.
        if (node->isRunning()) node->resume();
    }
    frozenNodes.clear();
    rv::Director::getInstance()->getActionManager()->resumeTarget(&layer);
}

void PauseControl::dropControls() {
    if (backListener) {
        rv::Director::getInstance()->getEventDispatcher()->removeEventListener(backListener.get());
        backListener.reset();
    }
    frozenNodes.clear();
    // An exit with the panel still up has not gone through resumeBoard(), so the music is restored
    // here.
    if (panel) FMODWrapper::getInstance()->duckGameMusic(false);
}
