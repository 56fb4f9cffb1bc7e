// GameLayer: the game-over screen, the Cat's rescue, and the three ways out of a lost board:
// resetLevel() (same board, same play), restartGame() (a new play) and goToHomeScreen().
//
// Powers used up during a play clear an idol's `active`; every way out copies the flags saved
// when the play started back, so nothing used up in one play is lost for the next.
#include <string>

#include "FocusRing.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "Idol.h"
#include "MainMenu.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"

namespace {

constexpr int kHippoStartLevel = 3;
// Where the Cat and its pedestal start, below the screen, and how far they rise.
constexpr float kCatStartY = -84.f;
constexpr float kCatRise = 540.f;
// The play's totals on the game-over screen: two lines above the buttons' row.
constexpr float kSummaryY = 300.f;
constexpr float kSummaryLineGap = 64.f;
constexpr float kSummaryScale = 0.45f;
constexpr float kSummaryDelay = 1.0f;
constexpr float kSummaryFade = 0.5f;

rv::Vec2 visibleCentre() {
    rv::Director* director = rv::Director::getInstance();
    const rv::Size size = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    return rv::Vec2(origin.x + size.width / 2.f, origin.y + size.height / 2.f);
}

int playStartLevel(const PlayerStats& stats) { return stats.idols[PlayerStats::kHippo].active ? kHippoStartLevel : 0; }

// A new play's first difficulty and no boards or gold yet. The Hippo is read as it stands, before
// the idols go back to the play's start.
void clearPlayTotals(PlayerStats& stats) {
    stats.currentDifficultyLevel(playStartLevel(stats));
    stats.levelsCompletedThisPlay(0);
    stats.goldEarnedThisPlay(0);
}

}  // namespace

void GameLayer::PushGameOverMenu() {
    const rv::Vec2 centre = visibleCentre();

    rv::Sprite* backdrop = rv::Sprite::create("bg.png");
    backdrop->setPosition(centre);
    addChild(backdrop, 14, kGameOverBackdropTag);

    rv::Sprite* vine = rv::Sprite::create("gameOverVine.png");
    const float vineHeight = vine->getContentSize().height;
    vine->setPosition(centre.x, centre.y + vineHeight);
    addChild(vine, 14, kGameOverVineTag);
    vine->runAction(rv::MoveBy::create(1.5f, rv::Vec2(0.f, -vineHeight)));

    PlayerStats::IDOL& cat = GetPlayerStats()->idols[PlayerStats::kCat];
    if (cat.active && !catUsed) {
        startCatRescue();
        return;
    }
    FMODWrapper::getInstance()->createEventInstanceAndStart("event:/SFX/HUD/RV_SFX_Game_Over");
    addGameOverButtons();
    addGameOverSummary();
}

void GameLayer::addGameOverSummary() {
    const PlayerStats* stats = GetPlayerStats();
    const rv::Vec2 centre = visibleCentre();
    rv::Node* summary = rv::Node::create();
    summary->setPosition(centre.x, kSummaryY);
    summary->setCascadeOpacityEnabled(true);
    const struct {
        const char* caption;
        int value;
        float y;
    } lines[] = {{"Boards cleared", stats->levelsCompletedThisPlay(), kSummaryLineGap / 2.f},
                 {"Gold earned", stats->goldEarnedThisPlay(), -kSummaryLineGap / 2.f}};
    for (const auto& line : lines) {
        const std::string text = std::string(line.caption) + ": " + std::to_string(line.value);
        rv::Label* label = rv::Label::createWithBMFont("rv_font.fnt", text, rv::TextHAlignment::CENTER);
        if (!label) continue;
        label->setScale(kSummaryScale);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(0.f, line.y);
        summary->addChild(label);
    }
    // Fades in while the vine drops, so the totals arrive with the screen.
    summary->setOpacity(0);
    summary->runAction(rv::Sequence::create(rv::DelayTime::create(kSummaryDelay),
                                            rv::FadeIn::create(kSummaryFade), nullptr));
    addChild(summary, 15, kGameOverSummaryTag);
}

void GameLayer::addGameOverButtons() {
    const rv::Size visible = rv::Director::getInstance()->getVisibleSize();

    rv::MenuItemImage* replay = rv::MenuItemImage::create(
        "replayButton.png", "replayButton.png", [this](rv::Ref* sender) { replayCallback(sender); });
    const rv::Size replaySize = replay->getContentSize();
    replay->setPosition(visible.width - replaySize.width / 2.f, -replaySize.height / 2.f);
    replay->runAction(rv::Sequence::create(
        rv::DelayTime::create(1.0f), rv::MoveBy::create(0.5f, rv::Vec2(0.f, replaySize.height)), nullptr));

    rv::MenuItemImage* home = rv::MenuItemImage::create(
        "homeButton.png", "homeButton.png", [this](rv::Ref* sender) { mainMenuCallback(sender); });
    const rv::Size homeSize = home->getContentSize();
    home->setPosition(homeSize.width / 2.f, -homeSize.height / 2.f);
    home->runAction(rv::Sequence::create(rv::DelayTime::create(1.5f),
                                         rv::MoveBy::create(0.5f, rv::Vec2(0.f, homeSize.height)), nullptr));

    rv::Menu* menu = rv::Menu::create(replay, home, nullptr);
    menu->setPosition(0.f, 0.f);
    addChild(menu, 15, kGameOverMenuTag);
    // The keys' focus goes with the buttons (a child of their menu); each is usable once it shows.
    if (FocusRing* focus = FocusRing::attach(menu, "GameOver")) {
        focus->addMenuItem("Replay", replay);
        focus->addMenuItem("Home", home);
    }
}

void GameLayer::startCatRescue() {
    // The Cat's power is spent for this board only: the reset gives its flag back, and catUsed
    // keeps it from rescuing the same board twice.
    GetPlayerStats()->idols[PlayerStats::kCat].active = false;
    catUsed = true;

    const rv::Vec2 centre = visibleCentre();
    auto rise = [] {
        return rv::Sequence::create(rv::DelayTime::create(1.0f),
                                    rv::MoveBy::create(1.0f, rv::Vec2(0.f, kCatRise)), nullptr);
    };

    rv::Sprite* pedestal = rv::Sprite::createWithSpriteFrameName("pedestal_tall.png");
    pedestal->setAnchorPoint({0.5f, 1.f});
    pedestal->setPosition(centre.x, kCatStartY);
    addChild(pedestal, 14, kCatPedestalTag);
    pedestal->runAction(rise());

    rv::Sprite* catIdol = rv::Sprite::createWithSpriteFrameName("Idol_Cat.png");
    catIdol->setAnchorPoint({0.5f, 0.5f});
    catIdol->setPosition(centre.x + 4.f, kCatStartY);
    addChild(catIdol, 16, kCatIdolTag);
    catIdol->runAction(rise());

    runAction(rv::Sequence::create(
        rv::DelayTime::create(2.0f), rv::CallFunc::create([this] { runCatLight(); }),
        rv::DelayTime::create(2.0f), rv::CallFunc::create([this] { finishCatRescue(); }), nullptr));
}

void GameLayer::runCatLight() {
    rv::Node* catIdol = getChildByTag(kCatIdolTag);
    const rv::Vec2 p = catIdol ? catIdol->getPosition() : visibleCentre();

    rv::Sprite* beams = rv::Sprite::createWithSpriteFrameName("LIGHT_BEAMS.png");
    beams->setPosition(p);
    beams->setScale(0.f);
    if (ReducedMotion::lightMoves()) {
        beams->runAction(rv::Spawn::createWithTwoActions(rv::RotateBy::create(4.0f, 360.f),
                                                         rv::ScaleTo::create(1.0f, 3.0f)));
    } else {
        beams->runAction(rv::ScaleTo::create(1.0f, 3.0f));
    }
    addChild(beams, 15, kLightBeamsTag);

    rv::Sprite* orb = rv::Sprite::createWithSpriteFrameName("ORB_YELLOW.png");
    orb->setPosition(p);
    orb->setScale(3.5f);
    orb->setOpacity(215);
    if (ReducedMotion::lightMoves())
        orb->runAction(rv::RepeatForever::create(rv::Sequence::create(
            rv::ScaleTo::create(0.75f, 5.5f), rv::ScaleTo::create(0.75f, 3.5f), nullptr)));
    addChild(orb, 15, kYellowOrbTag);

    FMODWrapper::getInstance()->PlaySingleEvent(catEventId);

    rv::Sprite* white = rv::Sprite::create("bg_white.png");
    white->setPosition(384.f, 512.f);
    white->setOpacity(0);
    white->runAction(rv::Sequence::create(rv::DelayTime::create(0.75f), rv::FadeIn::create(0.75f), nullptr));
    addChild(white, 17, kWhiteScreenTag);
}

void GameLayer::finishCatRescue() {
    resetLevel();
    for (int tag : {kWhiteScreenTag, kLightBeamsTag, kYellowOrbTag, kCatIdolTag, kGameOverVineTag,
                    kGameOverBackdropTag, kCatPedestalTag}) {
        removeChildByTag(tag);
    }
}

void GameLayer::restoreIdolsFromPlayStart() {
    for (PlayerStats::IDOL& idol : GetPlayerStats()->idols) idol.active = idol.activeAtPlayStart;
}

void GameLayer::resetLevel() {
    setGameState(STARTING);
    GetPlayerStats()->isPlayerTurn(false);
    restoreIdolsFromPlayStart();
    // A Bat or Eagle spent before the game over has its power back; its pedestal must stop
    // showing it switched off.
    for (int tag : {kBatIdolTag, kEagleIdolTag}) {
        if (auto* idol = dynamic_cast<Idol*>(getChildByTag(tag))) idol->isActive(idol->isActive(), false);
    }
    inputLocked = false;
    setPlayOver(false);
    if (board) board->resetCurrentLevel();
}

void GameLayer::restartGame() {
    clearPlayTotals(*GetPlayerStats());
    catUsed = false;
    restoreIdolsFromPlayStart();
    TransitionToNextBoard(true);
}

void GameLayer::goToHomeScreen() {
    FMODWrapper::getInstance()->StopGameMusic();
    rv::Scene* menu = MainMenu::createScene();
    PlayerStats* stats = GetPlayerStats();
    clearPlayTotals(*stats);
    stats->isPlayerTurn(false);
    restoreIdolsFromPlayStart();
    if (menu) rv::Director::getInstance()->replaceScene(menu);
}

void GameLayer::replayCallback(rv::Ref*) {
    rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("REPLAY_PRESSED");
}

void GameLayer::mainMenuCallback(rv::Ref*) {
    rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("HOME_PRESSED");
}
