#include "TurnMachine.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "FMODWrapper.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "PlayerStats.h"
#include "TutorialCoinClick.h"
#include "TutorialDoubleClick.h"
#include "TutorialSingleClick.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"

namespace {

constexpr const char* kTag = "GameLayer";

// The double node's first accepted tap, shared by every game layer.
int64_t firstTapTimeMs = 0;

// The most milliseconds between the two taps of a double node, read when each pair is judged so
// that a change made in the options holds from the next tap.
int64_t pairWindowMs() { return GameLayer::GetPlayerStats()->settings().pairWindowMs(); }

// The tap tutorial of a TUTORIAL_* state, or null.
rv::Node* makeTutorial(int state) {
    switch (state) {
        case GameLayer::TUTORIAL_SINGLE:
            return TutorialSingleClick::create();
        case GameLayer::TUTORIAL_DOUBLE:
            return TutorialDoubleClick::create();
        case GameLayer::TUTORIAL_COIN:
            return TutorialCoinClick::create();
        default:
            return nullptr;
    }
}

}  // namespace

const char* TurnMachine::stateName(int state) {
    switch (state) {
        case GameLayer::STARTING:
            return "STARTING";
        case GameLayer::AWAIT_TAP:
            return "AWAIT_TAP";
        case GameLayer::AWAIT_FIRST_OF_PAIR:
            return "AWAIT_FIRST_OF_PAIR";
        case GameLayer::AWAIT_SECOND_OF_PAIR:
            return "AWAIT_SECOND_OF_PAIR";
        case GameLayer::SHOWING_PATH:
            return "SHOWING_PATH";
        case GameLayer::BOARD_COMPLETE:
            return "BOARD_COMPLETE";
        case GameLayer::TUTORIAL_SINGLE:
            return "TUTORIAL_SINGLE";
        case GameLayer::TUTORIAL_DOUBLE:
            return "TUTORIAL_DOUBLE";
        case GameLayer::TUTORIAL_COIN:
            return "TUTORIAL_COIN";
        default:
            return "IDLE";
    }
}

void TurnMachine::setState(int state) {
    if (state == gameState) return;
    gameState = state;
    rv::Trace::emit("state", std::to_string(state) + " " + stateName(state));
}

void TurnMachine::chooseFirstState() {
    PlayerStats* stats = GameLayer::GetPlayerStats();
    GameLevel* board = layer.board;
    const bool tutorials = stats->tutorialsActive();
    // A lesson needs a board to teach on.
    if (tutorials && stats->showSingleClickTutorial() && board) {
        setState(GameLayer::TUTORIAL_SINGLE);
    } else if (tutorials && stats->showDoubleClickTutorial() && board && board->hasDblClicks()) {
        setState(GameLayer::TUTORIAL_DOUBLE);
    } else if (tutorials && stats->showCoinClickTutorial() && board && board->hasCoins()) {
        setState(GameLayer::TUTORIAL_COIN);
    } else {
        setState(GameLayer::STARTING);
    }
}

void TurnMachine::tick() {
    switch (gameState) {
        case GameLayer::STARTING:
            tickStarting();
            break;
        case GameLayer::SHOWING_PATH:
            tickShowingPath();
            break;
        case GameLayer::AWAIT_TAP:
            tickAwaitTap();
            break;
        case GameLayer::AWAIT_FIRST_OF_PAIR:
            tickAwaitFirstOfPair();
            break;
        case GameLayer::AWAIT_SECOND_OF_PAIR:
            tickAwaitSecondOfPair();
            break;
        case GameLayer::TUTORIAL_SINGLE:
        case GameLayer::TUTORIAL_DOUBLE:
        case GameLayer::TUTORIAL_COIN:
            tickTutorial(gameState);
            break;
        default:
            break;
    }
}

void TurnMachine::tickStarting() {
    GameLevel* level = layer.board;
    if (!level) return;
    layer.runAction(rv::Sequence::create(rv::DelayTime::create(kStartDelay),
                                         rv::CallFunc::create([level] { level->nextTileInPath(false); }),
                                         nullptr));
    setState(GameLayer::SHOWING_PATH);
}

void TurnMachine::tickShowingPath() {
    if (!GameLayer::GetPlayerStats()->isPlayerTurn()) return;
    setState(isDblTapNode() ? GameLayer::AWAIT_FIRST_OF_PAIR : GameLayer::AWAIT_TAP);
    clickQueue.clear();
}

void TurnMachine::tickAwaitTap() {
    if (clickQueue.empty()) return;
    RV_Tile* tile = clickQueue.front().tile;
    if (checkTile(tile)) {
        playTileSound(tile);
        nextTile();
    } else {
        layer.CrackTheTiles();
    }
    clickQueue.clear();
    switchToAIPlayer();
}

void TurnMachine::tickAwaitFirstOfPair() {
    if (clickQueue.empty()) return;
    const GameLayer::TileClick tap = clickQueue.front();
    if (checkTile(tap.tile)) {
        firstTapTimeMs = tap.timeMs;
        setState(GameLayer::AWAIT_SECOND_OF_PAIR);
        playTileSound(tap.tile);
    } else {
        layer.CrackTheTiles();
    }
    // A second tap made in the same frame stays queued: it is the candidate for the other tile.
    clickQueue.pop_front();
    switchToAIPlayer();
}

void TurnMachine::tickAwaitSecondOfPair() {
    // Taps queued in the frame of the accepted first tap may name a tile that is pressed by now,
    // the first tile itself above all: a pressed tile takes no touches, so they count for
    // nothing. Judged, the board would call the first tile right again and pass the pair with
    // one tile tapped twice.
    while (!clickQueue.empty() && clickQueue.front().tile->pushedIn()) clickQueue.pop_front();
    if (clickQueue.empty()) {
        if (std::llabs(firstTapTimeMs - layer.boardTimeMs()) > pairWindowMs()) {
            layer.CrackTheTiles();
            switchToAIPlayer();
        }
        return;
    }
    const GameLayer::TileClick tap = clickQueue.front();
    const bool right = checkTile(tap.tile);
    if (right && std::llabs(tap.timeMs - firstTapTimeMs) < pairWindowMs()) {
        playTileSound(tap.tile);
        nextTile();
    } else {
        layer.CrackTheTiles();
    }
    clickQueue.clear();
    switchToAIPlayer();
}

void TurnMachine::tickTutorial(int state) {
    PlayerStats* stats = GameLayer::GetPlayerStats();
    bool due = false;
    if (state == GameLayer::TUTORIAL_SINGLE && stats->showSingleClickTutorial()) {
        stats->showSingleClickTutorial(false);
        due = true;
    } else if (state == GameLayer::TUTORIAL_DOUBLE && stats->showDoubleClickTutorial()) {
        stats->showDoubleClickTutorial(false);
        due = true;
    } else if (state == GameLayer::TUTORIAL_COIN && stats->showCoinClickTutorial()) {
        stats->showCoinClickTutorial(false);
        // The coin lesson is the last one: the level data brings double nodes before coins.
        stats->tutorialsActive(false);
        due = true;
    }
    if (!due) return;
    if (rv::Node* tutorial = makeTutorial(state)) {
        layer.addChild(tutorial, kTutorialZ, GameLayer::kTutorialTag);
        return;
    }
    // Only the tutorial's "TUT_OVER" starts the path, so a tutorial that cannot be shown must
    // not leave the board waiting for ever.
    rv::logE(kTag, std::string("no tutorial for ") + stateName(state) + "; starting the path");
    setState(GameLayer::STARTING);
}

void TurnMachine::tutorialOver() {
    setState(GameLayer::STARTING);
    layer.removeChildByTag(GameLayer::kTutorialTag);
}

void TurnMachine::playTileSound(RV_Tile* tile) {
    FMODWrapper::getInstance()->PlaySingleEvent(tile->appearEventId);
}

bool TurnMachine::checkTile(RV_Tile* tile) { return layer.board && layer.board->checkTile(tile); }

void TurnMachine::nextTile() {
    layer.board->nextTileInPath(true);
    setState(isDblTapNode() ? GameLayer::AWAIT_FIRST_OF_PAIR : GameLayer::AWAIT_TAP);
}

bool TurnMachine::isDblTapNode() { return layer.board && layer.board->isDblTapNode(); }

void TurnMachine::switchToAIPlayer() {
    if (GameLayer::GetPlayerStats()->isPlayerTurn()) return;
    GameLevel* level = layer.board;
    layer.runAction(rv::Sequence::create(
        rv::DelayTime::create(kClearDelay), rv::CallFunc::create([level] { level->clearClickedTiles(); }),
        rv::DelayTime::create(kShowDelay), rv::CallFunc::create([level] { level->nextTileInPath(false); }),
        nullptr));
    setState(GameLayer::SHOWING_PATH);
}

void TurnMachine::queueTap(RV_Tile* tile) {
    if (inputLocked || layer.isBoardPaused()) return;
    if (!tile) return;

    // The press lights the symbol half way and holds it; outside the player's turn the tap gets
    // the full glow, since it will be dropped anyway.
    const bool playerTurn = GameLayer::GetPlayerStats()->isPlayerTurn();
    std::vector<rv::SpriteFrame*> frames;
    for (const auto& glowFrame : tile->glowFrames) {
        if (frames.size() == (playerTurn ? 4u : 8u)) break;
        frames.push_back(glowFrame.get());
    }
    rv::Animation* press = rv::Animation::createWithSpriteFrames(frames, playerTurn ? 0.03f : 0.05f, 1);
    tile->runAction(rv::Animate::create(press));

    clickQueue.push_back({tile, layer.boardTimeMs()});
}
