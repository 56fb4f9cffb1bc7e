// GameLayer: pausing a board. Escape, the back key or the pause button in the corner opens the
// pause panel; while it is up the board's clock stands still and the music is ducked.
//
// Standing still means: every action, schedule and touch listener of the layer's subtree is
// paused (path steps, the start and hand-over delays, glows, the explorer, particles, tiles and
// idols), the tick judges nothing, and the board clock that tap times and the pair window read
// leaves out the paused time. Resuming undoes exactly that, so the board goes on from the very
// frame it stopped on. The panel itself is the one subtree left running.
#include <cmath>
#include <string>

#include "FMODWrapper.h"
#include "GameLayer.h"
#include "PausePanel.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"

namespace {

// Tucked into the bottom-left corner, below the lowest cells of the board's first columns and
// beside the left pedestal: the notes and the chest fill the top corners.
constexpr float kPauseButtonScale = 0.33f;
constexpr float kPauseButtonInset = 36.f;
constexpr float kPauseButtonY = 36.f;
constexpr int kPauseButtonZ = 13;
// Above the tutorials and the new-idol notice (18).
constexpr int kPausePanelZ = 20;

double engineSeconds() { return rv::Director::getInstance()->getTotalTime(); }

}  // namespace

// Rounded once, from seconds: rounding the engine time and the paused span apart could move a
// tap by a millisecond against the same play without the pause.
int64_t GameLayer::boardTimeMs() const { return std::llround((engineSeconds() - pausedSeconds) * 1000.0); }

void GameLayer::createPauseControls() {
    rv::Director* director = rv::Director::getInstance();
    pauseButton = rv::MenuItemImage::createWithSpriteFrameNames("pauseButton.png", "pauseButton.png",
                                                               [this](rv::Ref*) { pauseBoard(); });
    if (pauseButton) {
        pauseButton->setScale(kPauseButtonScale);
        pauseButton->setPosition(director->getVisibleOrigin().x + kPauseButtonInset, kPauseButtonY);
        rv::Menu* menu = rv::Menu::create(pauseButton, nullptr);
        menu->setPosition(0.f, 0.f);
        addChild(menu, kPauseButtonZ, kPauseButtonTag);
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

void GameLayer::setPlayOver(bool over) {
    playOver = over;
    if (pauseButton) pauseButton->setVisible(!over);
}

bool GameLayer::canPause() const { return !playOver && !isBoardPaused() && isRunning(); }

void GameLayer::pauseBoard() {
    if (!canPause()) return;
    pausePanel = PausePanel::create([this] { resumeBoard(); }, [this] { mainMenuCallback(this); });
    if (!pausePanel) return;
    freezeBoard();
    addChild(pausePanel, kPausePanelZ, kPausePanelTag);
    pauseBeganAt = engineSeconds();
    FMODWrapper::getInstance()->duckGameMusic(true);
    rv::Trace::emit("pause", "on");
}

void GameLayer::resumeBoard() {
    if (!isBoardPaused()) return;
    pausedSeconds += engineSeconds() - pauseBeganAt;
    removeChild(pausePanel);
    pausePanel = nullptr;
    thawBoard();
    FMODWrapper::getInstance()->duckGameMusic(false);
    rv::Trace::emit("pause", "off");
}

void GameLayer::freezeBoard() {
    rv::Director::getInstance()->getActionManager()->pauseTarget(this);
    // Depth first over everything below the layer; nodes that are not running stay as they are
    // and are not woken on resume.
    std::vector<rv::Node*> pending(getChildren().begin(), getChildren().end());
    while (!pending.empty()) {
        rv::Node* node = pending.back();
        pending.pop_back();
        if (node == pausePanel) continue;
        if (node->isRunning()) {
            node->pause();
            frozenNodes.emplace_back(node);
        }
        pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }
}

void GameLayer::thawBoard() {
    for (const rv::RefPtr<rv::Node>& node : frozenNodes) {
        if (node->isRunning()) node->resume();
    }
    frozenNodes.clear();
    rv::Director::getInstance()->getActionManager()->resumeTarget(this);
}

void GameLayer::dropPauseControls() {
    if (backListener) {
        rv::Director::getInstance()->getEventDispatcher()->removeEventListener(backListener.get());
        backListener.reset();
    }
    frozenNodes.clear();
    if (pausePanel) FMODWrapper::getInstance()->duckGameMusic(false);
}
