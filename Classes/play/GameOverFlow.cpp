/*
 * Runs what follows a lost board. start() shows either the new-idol notice or the game-over
 * screen; PushGameOverMenu() then lets an unused Cat replay the board, or records the totals and
 * adds buttons and summary. The board is left through resetLevel(), which keeps the play going, or
 * through restartGame() and goToHomeScreen(), which end it. Those three copy the idols' flags back
 * from the play's start, and the two that end the play must clear the totals before doing so. The
 * nodes are children of the layer and are found again by tag, while catUsed carries over from one
 * loss to the next.
 */
#include "GameOverFlow.h"

#include <string>

#include "BestRun.h"
#include "ButtonPress.h"
#include "FMODWrapper.h"
#include "FocusRing.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "Idol.h"
#include "MainMenu.h"
#include "PauseControl.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "TurnCue.h"
#include "TurnMachine.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {

// Where the Cat and its pedestal start, below the screen, and how far they rise.
constexpr float kCatStartY = -84.f;
// Both sprites start at y -84 and end at y 456, since -84 + 540 = 456.
constexpr float kCatRise = 540.f;
// The play's totals on the game-over screen: two lines above the buttons' row.
constexpr float kSummaryY = 300.f;
// The lines sit around kSummaryY: the totals at 300 + 32 = 332 and 300 - 32 = 268, the new-best
// words at 300 + 96 = 396 and the best run at 300 - 96 = 204.
constexpr float kSummaryLineGap = 64.f;
constexpr float kSummaryScale = 0.45f;
constexpr float kSummaryDelay = 1.0f;
constexpr float kNewBestScale = 0.55f, kNewBestPulse = 0.6f;
constexpr float kBestLineScale = 0.35f;
constexpr float kSummaryFade = 0.5f;

// The origin is added because the visible area need not start at 0, 0.
rv::Vec2 visibleCentre() {
    rv::Director* director = rv::Director::getInstance();
    const rv::Size size = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    return rv::Vec2(origin.x + size.width / 2.f, origin.y + size.height / 2.f);
}

// Reads `active`, not `activeAtPlayStart`: a Hippo whose flag was cleared during the play gives
// level 0.
int playStartLevel(const PlayerStats& stats) {
    return stats.idols[PlayerStats::kHippo].active ? GameOverFlow::kHippoStartLevel : 0;
}

// The play's totals against the best run, kept when they beat it.
void recordBestRun(PlayerStats& stats) {
    stats.bestRun().record(stats.levelsCompletedThisPlay(), stats.goldEarnedThisPlay());
}

// The play is over: its totals go to the best run, and a new play's first difficulty and no
// boards or gold yet. The Hippo is read as it stands, before the idols go back to the play's
// start.
void clearPlayTotals(PlayerStats& stats) {
    // Has to come before the totals are zeroed, or the run would be recorded as 0 boards and 0
    // gold. A play that ends on the game-over screen was already recorded there with the same
    // totals; this call also covers one left without reaching that screen.
    recordBestRun(stats);
    stats.currentDifficultyLevel(playStartLevel(stats));
    stats.levelsCompletedThisPlay(0);
    stats.goldEarnedThisPlay(0);
}

}  // namespace

void GameOverFlow::start() {
    PlayerStats* stats = GameLayer::GetPlayerStats();
    // isNewIdolAvailable marks the idol notified, so it is asked first, as the popup rule reads.
    if (stats->isNewIdolAvailable() && !stats->idols[PlayerStats::kCat].active && !stats->newIdolWasShown()) {
        // An active Cat skips this notice, so a rescue is not held up by it. The layer goes on to
        // the game-over menu by itself if the notice cannot be created.
        layer.showNewIdolPopup(true);
        return;
    }
    PushGameOverMenu();
}

void GameOverFlow::PushGameOverMenu() {
    const rv::Vec2 centre = visibleCentre();

    rv::Sprite* backdrop = rv::Sprite::create("bg.png");
    backdrop->setPosition(centre);
    layer.addChild(backdrop, kOverlayZ, GameLayer::kGameOverBackdropTag);

    rv::Sprite* vine = rv::Sprite::create("gameOverVine.png");
    const float vineHeight = vine->getContentSize().height;
    // Starts one vine height above the centre and drops by that same height, so it comes to rest
    // centred after 1.5 s.
    vine->setPosition(centre.x, centre.y + vineHeight);
    layer.addChild(vine, kOverlayZ, GameLayer::kGameOverVineTag);
    vine->runAction(rv::MoveBy::create(1.5f, rv::Vec2(0.f, -vineHeight)));

    PlayerStats::IDOL& cat = GameLayer::GetPlayerStats()->idols[PlayerStats::kCat];
    // Both tests are needed. On the first loss an active Cat rescues, and the reset then copies
    // its starting flag back; on the next loss `active` can be true again, and catUsed is what
    // sends the play on to the menu. The early return also means a rescued loss gets no buttons
    // and no best-run entry.
    if (cat.active && !catUsed) {
        startCatRescue();
        return;
    }
    FMODWrapper::getInstance()->createEventInstanceAndStart(SoundEvent::GameOver);
    // Comes before the summary, whose "Best" line is to include this play.
    recordBestRun(*GameLayer::GetPlayerStats());
    addGameOverButtons();
    addGameOverSummary();
}

void GameOverFlow::addGameOverSummary() {
    const PlayerStats* stats = GameLayer::GetPlayerStats();
    const BestRun& best = stats->bestRun();
    const int boards = stats->levelsCompletedThisPlay(), gold = stats->goldEarnedThisPlay();
    const rv::Vec2 centre = visibleCentre();
    rv::Node* summary = rv::Node::create();
    summary->setPosition(centre.x, kSummaryY);
    summary->setCascadeOpacityEnabled(true);
    // Adds one centred line at a height relative to the summary node. It returns null when the
    // label cannot be made, and that line is then left out while the others still show.
    auto addLine = [summary](const std::string& text, float y, float scale) -> rv::Label* {
        rv::Label* label = rv::Label::createWithBMFont("rv_font.fnt", text, rv::TextHAlignment::CENTER);
        if (!label) return nullptr;
        label->setScale(scale);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(0.f, y);
        summary->addChild(label);
        return label;
    };
    addLine("Boards cleared: " + std::to_string(boards), kSummaryLineGap / 2.f, kSummaryScale);
    addLine("Gold earned: " + std::to_string(gold), -kSummaryLineGap / 2.f, kSummaryScale);
    // The best this play had to beat: beaten, it says so above the totals; the best as it now
    // stands goes under them.
    if (best.boardsBeaten(boards) || best.goldBeaten(gold)) {
        // The words swell from 0.55 to 0.55 * 1.08 = 0.594 and back, 0.6 s each way.
        if (rv::Label* cheer = addLine(kNewBestWords, 1.5f * kSummaryLineGap, kNewBestScale)) {
            cheer->runAction(rv::RepeatForever::create(
                rv::Sequence::create(rv::ScaleTo::create(kNewBestPulse, kNewBestScale * 1.08f),
                                     rv::ScaleTo::create(kNewBestPulse, kNewBestScale), nullptr)));
        }
    }
    if (best.exists()) addLine("Best: " + best.describe(), -1.5f * kSummaryLineGap, kBestLineScale);
    // Fades in while the vine drops, so the totals arrive with the screen.
    summary->setOpacity(0);
    // The delay and fade end at 1.0 + 0.5 = 1.5 s, the moment the vine stops. One fade on the
    // parent is enough because its opacity cascades to the labels.
    summary->runAction(rv::Sequence::create(rv::DelayTime::create(kSummaryDelay),
                                            rv::FadeIn::create(kSummaryFade), nullptr));
    layer.addChild(summary, kButtonsZ, GameLayer::kGameOverSummaryTag);
}

void GameOverFlow::addGameOverButtons() {
    const rv::Size visible = rv::Director::getInstance()->getVisibleSize();
    // The button callbacks hold the layer rather than this object. A press only makes the layer
    // dispatch its event; nothing here restarts or leaves directly.
    GameLayer* owner = &layer;

    rv::MenuItemImage* replay = rv::MenuItemImage::create(
        "replayButton.png", "replayButton.png",
        ButtonPress::sounding([owner](rv::Ref* sender) { owner->replayCallback(sender); }));
    const rv::Size replaySize = replay->getContentSize();
    // Waits below the screen and rises by its own height: a button 100 high goes from y -50 to y
    // 50. Replay arrives at 1.5 s and Home at 2.0 s.
    replay->setPosition(visible.width - replaySize.width / 2.f, -replaySize.height / 2.f);
    replay->runAction(rv::Sequence::create(
        rv::DelayTime::create(1.0f), rv::MoveBy::create(0.5f, rv::Vec2(0.f, replaySize.height)), nullptr));

    rv::MenuItemImage* home = rv::MenuItemImage::create(
        "homeButton.png", "homeButton.png",
        ButtonPress::sounding([owner](rv::Ref* sender) { owner->mainMenuCallback(sender); }));
    const rv::Size homeSize = home->getContentSize();
    home->setPosition(homeSize.width / 2.f, -homeSize.height / 2.f);
    home->runAction(rv::Sequence::create(rv::DelayTime::create(1.5f),
                                         rv::MoveBy::create(0.5f, rv::Vec2(0.f, homeSize.height)), nullptr));

    rv::Menu* menu = rv::Menu::create(replay, home, nullptr);
    // With the menu at 0, 0 the buttons' positions are the layer's own coordinates.
    menu->setPosition(0.f, 0.f);
    layer.addChild(menu, kButtonsZ, GameLayer::kGameOverMenuTag);
    // The keys' focus goes with the buttons (a child of their menu); each is usable once it shows.
    if (FocusRing* focus = FocusRing::attach(menu, "GameOver")) {
        focus->addMenuItem("Replay", replay);
        focus->addMenuItem("Home", home);
    }
}

void GameOverFlow::startCatRescue() {
    // The Cat's power is spent for this board only: the reset gives its flag back, and catUsed
    // keeps it from rescuing the same board twice.
    GameLayer::GetPlayerStats()->idols[PlayerStats::kCat].active = false;
    catUsed = true;

    const rv::Vec2 centre = visibleCentre();
    // Builds a separate sequence for each sprite with the same timing, so Cat and pedestal rise as
    // one between 1 s and 2 s.
    auto rise = [] {
        return rv::Sequence::create(rv::DelayTime::create(1.0f),
                                    rv::MoveBy::create(1.0f, rv::Vec2(0.f, kCatRise)), nullptr);
    };

    rv::Sprite* pedestal = rv::Sprite::createWithSpriteFrameName("pedestal_tall.png");
    // Anchored at its top edge, so the pedestal's top stays level with the Cat's centre.
    pedestal->setAnchorPoint({0.5f, 1.f});
    pedestal->setPosition(centre.x, kCatStartY);
    layer.addChild(pedestal, kOverlayZ, GameLayer::kCatPedestalTag);
    pedestal->runAction(rise());

    rv::Sprite* catIdol = rv::Sprite::createWithSpriteFrameName("Idol_Cat.png");
    catIdol->setAnchorPoint({0.5f, 0.5f});
    catIdol->setPosition(centre.x + 4.f, kCatStartY);
    layer.addChild(catIdol, 16, GameLayer::kCatIdolTag);
    catIdol->runAction(rise());

    // The light starts at 2 s, when the rise ends, and the board is reset at 4 s. The sequence
    // runs on the layer because the last step removes the sprites. Its callbacks hold `this`, so
    // this object must live until they have run.
    layer.runAction(rv::Sequence::create(
        rv::DelayTime::create(2.0f), rv::CallFunc::create([this] { runCatLight(); }),
        rv::DelayTime::create(2.0f), rv::CallFunc::create([this] { finishCatRescue(); }), nullptr));
}

void GameOverFlow::runCatLight() {
    rv::Node* catIdol = layer.getChildByTag(GameLayer::kCatIdolTag);
    const rv::Vec2 p = catIdol ? catIdol->getPosition() : visibleCentre();

    rv::Sprite* beams = rv::Sprite::createWithSpriteFrameName("LIGHT_BEAMS.png");
    beams->setPosition(p);
    beams->setScale(0.f);
    // With reduced motion the beams still grow but do not turn, and the orb below keeps its scale
    // of 3.5 instead of pulsing.
    if (ReducedMotion::lightMoves()) {
        beams->runAction(rv::Spawn::createWithTwoActions(rv::RotateBy::create(4.0f, 360.f),
                                                         rv::ScaleTo::create(1.0f, 3.0f)));
    } else {
        beams->runAction(rv::ScaleTo::create(1.0f, 3.0f));
    }
    layer.addChild(beams, 15, GameLayer::kLightBeamsTag);

    rv::Sprite* orb = rv::Sprite::createWithSpriteFrameName("ORB_YELLOW.png");
    orb->setPosition(p);
    orb->setScale(3.5f);
    orb->setOpacity(215);
    if (ReducedMotion::lightMoves())
        orb->runAction(rv::RepeatForever::create(rv::Sequence::create(
            rv::ScaleTo::create(0.75f, 5.5f), rv::ScaleTo::create(0.75f, 3.5f), nullptr)));
    layer.addChild(orb, 15, GameLayer::kYellowOrbTag);

    FMODWrapper::getInstance()->PlaySingleEvent(layer.catEventId);

    rv::Sprite* white = rv::Sprite::create("bg_white.png");
    white->setPosition(384.f, 512.f);
    white->setOpacity(0);
    // Fully white 1.5 s after the light starts, half a second before finishCatRescue() runs, so
    // the board changes behind it.
    white->runAction(rv::Sequence::create(rv::DelayTime::create(0.75f), rv::FadeIn::create(0.75f), nullptr));
    layer.addChild(white, 17, GameLayer::kWhiteScreenTag);
}

void GameOverFlow::finishCatRescue() {
    resetLevel();
    // These are the nodes added by PushGameOverMenu() before it branched and by the rescue itself.
    // The buttons and summary are missing because that path never adds them. A new node in the
    // rescue needs its tag here, or it stays over the replayed board.
    for (int tag : {GameLayer::kWhiteScreenTag, GameLayer::kLightBeamsTag, GameLayer::kYellowOrbTag,
                    GameLayer::kCatIdolTag, GameLayer::kGameOverVineTag, GameLayer::kGameOverBackdropTag,
                    GameLayer::kCatPedestalTag}) {
        layer.removeChildByTag(tag);
    }
}

void GameOverFlow::restoreIdolsFromPlayStart() {
    // Overwrites each flag, so a power gained during a play lasts only if activeAtPlayStart was
    // set too, as the treasure code does for the Monkey.
    for (PlayerStats::IDOL& idol : GameLayer::GetPlayerStats()->idols) idol.active = idol.activeAtPlayStart;
}

// Leaves the play's totals and catUsed alone, so the same play carries on.
void GameOverFlow::resetLevel() {
    layer.turns->setState(GameLayer::STARTING);
    GameLayer::GetPlayerStats()->isPlayerTurn(false);
    restoreIdolsFromPlayStart();
    // A Bat or Eagle spent before the game over has its power back; its pedestal must stop
    // showing it switched off.
    for (int tag : {GameLayer::kBatIdolTag, GameLayer::kEagleIdolTag}) {
        // The cast also gives null when no child has the tag, so a board without that pedestal is
        // passed over.
        if (auto* idol = dynamic_cast<Idol*>(layer.getChildByTag(tag)))
            idol->isActive(idol->isActive(), false);
    }
    layer.turns->lockInput(false);
    layer.pause->setPlayOver(false);
    if (layer.turnCue) layer.turnCue->setShown(true);
    if (layer.board) layer.board->resetCurrentLevel();
}

void GameOverFlow::restartGame() {
    clearPlayTotals(*GameLayer::GetPlayerStats());
    catUsed = false;
    restoreIdolsFromPlayStart();
    // The next scene is created inside this call, so the totals and flags must be set by now.
    // Passing true keeps the lost board from being counted as completed.
    layer.TransitionToNextBoard(true);
}

void GameOverFlow::goToHomeScreen() {
    FMODWrapper::getInstance()->StopGameMusic();
    rv::Scene* menu = MainMenu::createScene();
    PlayerStats* stats = GameLayer::GetPlayerStats();
    // Must precede restoreIdolsFromPlayStart(), since the Hippo's flag as the play left it decides
    // the next starting level.
    clearPlayTotals(*stats);
    stats->isPlayerTurn(false);
    restoreIdolsFromPlayStart();
    if (menu) rv::Director::getInstance()->replaceScene(menu);
}
