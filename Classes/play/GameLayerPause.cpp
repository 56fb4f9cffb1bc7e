// GameLayer: pausing a board. Escape, the back key, the pad's start button or the pause button in
// the corner opens the pause panel; while it is up the board's clock stands still and the music
// is ducked. Also the keys of the pedestals' idols, and the board's cursor going away with the
// play.
//
// Standing still means: every action, schedule and touch listener of the layer's subtree is
// paused (path steps, the start and hand-over delays, glows, the explorer, particles, tiles and
// idols), the tick judges nothing, and the board clock that tap times and the pair window read
// leaves out the paused time. Resuming undoes exactly that, so the board goes on from the very
// frame it stopped on. The panel itself is the one subtree left running.
#include <cmath>
#include <string>

#include "BoardCursor.h"
#include "FMODWrapper.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "Idol.h"
#include "PausePanel.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKey.h"
#include "engine/platform/Application.h"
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

    // The idols on the pedestals by key, as a touch on them: B or the pad's x for the Bat, E or
    // its y for the Eagle. At the layer's scene-graph priority, behind any dialog's focus; the
    // layer itself is not frozen by a pause, so the pause is asked here.
    idolKeyListener = rv::EventListenerKey::create();
    idolKeyListener->onKeyPressed = [this](rv::EventKey* key) {
        if (key->isRepeat() || isBoardPaused()) return;
        const bool pad = key->getDevice() == rv::EventKey::Device::PAD;
        const std::string& name = key->getName();
        int tag = -1;
        if (name == (pad ? "x" : "B")) tag = kBatIdolTag;
        if (name == (pad ? "y" : "E")) tag = kEagleIdolTag;
        if (auto* idol = dynamic_cast<Idol*>(getChildByTag(tag))) {
            key->stopPropagation();
            idol->click();
        }
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(idolKeyListener.get(), this);
}

void GameLayer::setPlayOver(bool over) {
    playOver = over;
    if (pauseButton) pauseButton->setVisible(!over);
    if (board && board->getCursor()) board->getCursor()->setEnabled(!over);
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
    if (idolKeyListener) {
        rv::Director::getInstance()->getEventDispatcher()->removeEventListener(idolKeyListener.get());
        idolKeyListener.reset();
    }
    frozenNodes.clear();
    if (pausePanel) FMODWrapper::getInstance()->duckGameMusic(false);
}
