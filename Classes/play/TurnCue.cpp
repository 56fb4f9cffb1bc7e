/*
 * Shows one of two plaques with a matching word, depending on whose turn it is. setPlayerTurn(),
 * setReplaying() and setShown() each store a flag and call refresh(), which works out the picture
 * from them, traces a change and plays the nudge. Between onEnter() and onExit() a watcher on the
 * player stats drives setPlayerTurn().
 */
#include "TurnCue.h"

#include "PlayerStats.h"
#include "engine/actions/Actions.h"
#include "engine/base/Trace.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kWordSize = 28.f;
// The word sits right of the plaque's icon, on the plaque's face.
constexpr float kWordX = 22.f, kWordY = 3.f;
const rv::Color4B kWatchInk(214, 194, 150, 255);
const rv::Color4B kTurnInk(255, 241, 176, 255);
// A small lift of the plaque when the turn comes to the player: seen, not shouted.
constexpr float kNudgeScale = 1.06f, kNudgeHalf = 0.12f;
constexpr int kNudgeTag = 0x7c0e;

}  // namespace

TurnCue* TurnCue::create() {
    auto* cue = new TurnCue();
    if (!cue->initCue()) {
        cue->release();
        return nullptr;
    }
    cue->autorelease();
    return cue;
}

bool TurnCue::initCue() {
    if (!rv::Node::init()) return false;
    setTraceName("TurnCue");
    watchPlaque = rv::Sprite::createWithSpriteFrameName("turnCue_watch.png");
    turnPlaque = rv::Sprite::createWithSpriteFrameName("turnCue_turn.png");
    word = rv::Label::createWithTTF(kWatchWord, "Adventure.ttf", kWordSize);
    if (!watchPlaque || !turnPlaque || !word) return false;
    addChild(watchPlaque, 0);
    addChild(turnPlaque, 0);
    word->setAnchorPoint({0.5f, 0.5f});
    word->setPosition(kWordX, kWordY);
    addChild(word, 1);
    setCascadeOpacityEnabled(true);
    playerTurn = PlayerStatsAccess::GetPlayerStats()->isPlayerTurn();
    refresh();
    return true;
}

rv::Size TurnCue::getPlaqueSize() const { return watchPlaque->getContentSize(); }

void TurnCue::setBaseScale(float scale) {
    baseScale = scale;
    // A running nudge would end at the old base scale and undo the new one, so it is stopped
    // before the scale is set.
    stopActionByTag(kNudgeTag);
    setScale(scale);
}

void TurnCue::onEnter() {
    rv::Node::onEnter();
    PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();
    // The watcher captures this, so onExit() has to clear it before the cue can go away. The turn
    // is read once more after registering, as it may have passed while the cue was out of the
    // scene.
    stats->setTurnWatcher(this, [this](bool turn) { setPlayerTurn(turn); });
    setPlayerTurn(stats->isPlayerTurn());
}

void TurnCue::onExit() {
    PlayerStatsAccess::GetPlayerStats()->clearTurnWatcher(this);
    rv::Node::onExit();
}

void TurnCue::setPlayerTurn(bool turn) {
    playerTurn = turn;
    refresh();
}

void TurnCue::setReplaying(bool on) {
    replaying = on;
    refresh();
}

void TurnCue::setShown(bool on) {
    shown = on;
    setVisible(on);
    refresh();
}

void TurnCue::refresh() {
    const bool turn = saysPlayerTurn();
    watchPlaque->setVisible(!turn);
    turnPlaque->setVisible(turn);
    word->setString(turn ? kTurnWord : kWatchWord);
    word->setTextColor(turn ? kTurnInk : kWatchInk);
    if (!shown || !isRunning()) {
        // Off screen the cue says nothing; back in view it says what it shows.
        if (!shown) traced = -1;
        return;
    }
    if (traced == int(turn)) return;
    const bool wasShowing = traced >= 0;
    traced = int(turn);
    rv::Trace::emit("cue", turn ? "turn" : "watch");
    // The nudge needs a word already on show: hiding sets traced to -1, so a cue that reappears in
    // the player's turn is traced but stays still. At a base scale of 0.5 the nudge peaks at 0.53
    // and lasts 0.24 seconds.
    if (turn && wasShowing) {
        stopActionByTag(kNudgeTag);
        setScale(baseScale);
        rv::Action* nudge = rv::Sequence::create(rv::ScaleTo::create(kNudgeHalf, kNudgeScale * baseScale),
                                                 rv::ScaleTo::create(kNudgeHalf, baseScale), nullptr);
        nudge->setTag(kNudgeTag);
        runAction(nudge);
    }
}
