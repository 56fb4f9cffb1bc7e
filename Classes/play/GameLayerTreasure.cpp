// GameLayer: the treasure chest after a completed board, and the move to the next board.
//
// openTreasure() runs two sequences side by side, one on the lid and one on the treasure; the
// treasure's sequence carries the whole timeline (credit at 2.2 s, the decision at 5.2 s), so
// nothing else needs to be kept in step with it. Input stays locked throughout: the
// "PATH_COMPLETE" handler locked it.
#include <cstdlib>
#include <string>

#include "GameLayer.h"
#include "InfoWindow.h"
#include "Pat.h"
#include "PlayerStats.h"
#include "ShakeAction.h"
#include "TutorialIdolPurchase.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/TransitionSlideInT.h"

namespace {

constexpr float kChestTop = 990.f;
constexpr float kTreasureStartY = 995.f;
constexpr float kSlideSeconds = 1.2f;

float centreX() {
    rv::Director* director = rv::Director::getInstance();
    return director->getVisibleSize().width / 2.f + director->getVisibleOrigin().x;
}

}  // namespace

void GameLayer::openTreasure() {
    setLidSequence();
    setTreasureSequence();
}

void GameLayer::setLidSequence() {
    if (!chestLid) return;
    chestLid->runAction(rv::Sequence::create(
        rv::RotateBy::create(0.2f, 30.f), rv::CallFunc::create([this] { playTreasureParticle(); }),
        rv::MoveBy::create(0.3f, rv::Vec2(0.f, 100.f)), rv::DelayTime::create(0.3f),
        rv::CallFunc::create([this] { LidNoVis(); }), nullptr));
}

void GameLayer::playTreasureParticle() {
    const float cx = centreX();

    rv::Sprite* beams = rv::Sprite::createWithSpriteFrameName("LIGHT_BEAMS.png");
    beams->setPosition(cx, kChestTop);
    beams->runAction(rv::RepeatForever::create(rv::RotateBy::create(1.0f, 90.f)));
    addChild(beams, 6, kLightBeamsTag);

    rv::Sprite* orb = rv::Sprite::createWithSpriteFrameName("ORB_YELLOW.png");
    orb->setPosition(cx, kChestTop);
    orb->setOpacity(215);
    orb->runAction(
        rv::Spawn::createWithTwoActions(rv::ScaleTo::create(0.5f, 5.5f), rv::FadeOut::create(0.5f)));
    addChild(orb, 6, kYellowOrbTag);

    // Run on the beams rather than the layer: the credit step removes them, and the fade goes
    // with them instead of reaching for a sprite that is gone.
    beams->runAction(rv::Sequence::create(rv::DelayTime::create(0.5f), rv::FadeOut::create(0.3f), nullptr));
}

void GameLayer::LidNoVis() {
    if (chestLid) chestLid->setVisible(false);
}

void GameLayer::SetTreasureZ(int z) {
    if (treasure) treasure->setLocalZOrder(z);
}

rv::Color3B GameLayer::GemColor(int index) {
    static const rv::Color3B kGems[10] = {
        {209, 54, 218}, {185, 0, 82},   {255, 0, 0},    {50, 224, 175}, {110, 234, 38},
        {165, 46, 196}, {45, 168, 162}, {78, 222, 255}, {23, 97, 237},  {200, 72, 200},
    };
    if (index < 0 || index > 9) return rv::Color3B(255, 0, 0);
    return kGems[index];
}

void GameLayer::setTreasureSequence() {
    PlayerStats* stats = GetPlayerStats();
    const long r = lrand48() % 100;

    // The day is checked before the Monkey's flag is read: a new day takes yesterday's Monkey
    // away, and the flag read first would still show it as found.
    const int monkeyLevel = stats->getMonkeyLevel();
    PlayerStats::IDOL& monkey = stats->idols[PlayerStats::kMonkey];
    const bool monkeyFound = !monkey.available && stats->levelsCompletedThisPlay() == monkeyLevel - 1;
    const bool blackCoin = !monkeyFound && r < 40;

    rv::Vec2 exitPoint(64.f, 928.f);
    if (monkeyFound) {
        // Found, the Monkey belongs to this play as if it had been on from the start: a Cat's
        // reset, Replay or Home copy the play's starting flags back, and must not take away a
        // multiplier promised for the rest of the day.
        monkey.available = true;
        monkey.active = true;
        monkey.activeAtPlayStart = true;
        treasure = rv::Sprite::createWithSpriteFrameName("Idol_Monkey.png");
        treasure->setScale(0.25f);
        coinsToAdd = 0;
    } else if (blackCoin) {
        treasure = rv::Sprite::createWithSpriteFrameName("Bad_Coin.png");
        treasure->setScale(0.25f);
        coinsToAdd = 0;
    } else if (r < 80) {
        treasure = rv::Sprite::createWithSpriteFrameName("coin_full.png");
        treasure->setScale(0.25f);
        coinsToAdd = stats->coinValue();
        exitPoint = rv::Vec2(64.f, 1020.f);
    } else {
        treasure = rv::Sprite::createWithSpriteFrameName("Colorless_Gem.png");
        treasure->setScale(0.5f);
        treasure->setColor(GemColor(int(lrand48() % 10)));
        coinsToAdd = stats->gemValue();
    }
    // For scripted plays and bots: what the chest drew and what it pays.
    rv::Trace::emit("treasure", std::string(monkeyFound ? "monkey"
                                            : blackCoin ? "black"
                                            : r < 80    ? "coin"
                                                        : "gem") +
                                    " " + std::to_string(coinsToAdd));
    const float cx = centreX();
    treasure->setAnchorPoint({0.5f, 0.5f});
    treasure->setPosition(cx, kTreasureStartY);
    addChild(treasure, 6);

    auto* rise = rv::Spawn::createWithTwoActions(
        rv::ScaleTo::create(0.5f, 2.0f),
        rv::Sequence::create(
            rv::MoveTo::create(0.5f, rv::Vec2(cx, 512.f)), rv::CallFunc::create([monkeyFound] {
                if (!monkeyFound) return;
                FMODWrapper* audio = FMODWrapper::getInstance();
                audio->PlaySingleEvent(audio->getEventID("event:/SFX/HUD/RV_SFX_Aquire_Treasure"));
            }),
            nullptr));

    rv::FiniteTimeAction* leave = nullptr;
    if (blackCoin) {
        // Shrinks in place while the whole scene shakes.
        leave = rv::Sequence::create(
            rv::CallFunc::create([this] { runAction(ShakeAction::actionWithDuration(1.0f, 5.0f, 5.0f)); }),
            rv::ScaleTo::create(0.5f, 0.f), nullptr);
    } else {
        leave = rv::Spawn::createWithTwoActions(rv::ScaleTo::create(0.5f, 0.f),
                                                rv::MoveTo::create(0.5f, exitPoint));
    }

    treasure->runAction(rv::Sequence::create(
        rv::DelayTime::create(0.6f), rv::CallFunc::create([this] { SetTreasureZ(11); }), rise,
        rv::DelayTime::create(0.6f), leave,
        rv::CallFunc::create([this, monkeyFound, blackCoin] { creditTreasure(monkeyFound, blackCoin); }),
        rv::DelayTime::create(3.0f),
        rv::CallFunc::create([this, monkeyFound] { afterTreasure(monkeyFound); }), nullptr));
}

void GameLayer::creditTreasure(bool monkeyFound, bool blackCoin) {
    PlayerStats* stats = GetPlayerStats();
    stats->earnGold(CoinsToAdd());
    removeChildByTag(kLightBeamsTag);
    removeChildByTag(kYellowOrbTag);
    if (infoWindow) infoWindow->setCoinNum(stats->numberOfCoinsCollected());

    if (CoinsToAdd() > 0 || monkeyFound) {
        if (rv::ParticleSystemQuad* sparkle = rv::ParticleSystemQuad::create("Treasure_Pickup.plist")) {
            sparkle->setPosition(64.f, 928.f);
            sparkle->setAutoRemoveOnFinish(true);
            addChild(sparkle, 11);
        }
    }

    if (blackCoin) {
        PanicPat();
        FMODWrapper::getInstance()->createEventInstanceAndStart("event:/SFX/TREASURE/RV_SFX_Black_Coin_01");
    } else {
        pickupPat();
    }
}

void GameLayer::afterTreasure(bool monkeyFound) {
    PlayerStats* stats = GetPlayerStats();
    // Asked first on purpose: it marks the idol notified even when a notice was already shown
    // in this play, so that idol is not announced later.
    const bool newIdol = stats->isNewIdolAvailable();
    if (newIdol && !stats->newIdolWasShown()) {
        showNewIdolPopup(false);
        return;
    }
    if (monkeyFound) {
        stats->newIdolWasShown(true);
        if (TutorialIdolPurchase* notice = TutorialIdolPurchase::create()) {
            notice->isGameOver(false);
            notice->isMonkeyIdol(true);
            addChild(notice, 18, kNewIdolPopupTag);
            return;
        }
    }
    TransitionToNextBoard(false);
}

void GameLayer::showNewIdolPopup(bool atGameOver) {
    GetPlayerStats()->newIdolWasShown(true);
    TutorialIdolPurchase* notice = TutorialIdolPurchase::create();
    if (!notice) {
        // Without the notice nothing would ever dispatch its closing event: carry on at once.
        if (atGameOver) {
            PushGameOverMenu();
        } else {
            TransitionToNextBoard(false);
        }
        return;
    }
    notice->isGameOver(atGameOver);
    addChild(notice, 18, kNewIdolPopupTag);
    // At game over the small explorer still stands at the foot of the board, where the notice's
    // big one rises; after a board he is away at the chest.
    if (atGameOver && pat) pat->setVisible(false);
}

void GameLayer::TransitionToNextBoard(bool restart) {
    rv::Scene* next = createScene();
    PlayerStats* stats = GetPlayerStats();
    if (!restart) {
        stats->countCompletedBoard();
    }
    stats->isPlayerTurn(false);

    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    if (tileSelectedListener) events->removeEventListener(tileSelectedListener.get());
    if (pathCompleteListener) events->removeEventListener(pathCompleteListener.get());

    if (!next) {
        rv::logE("GameLayer", "no scene for the next board");
        return;
    }
    rv::Director::getInstance()->replaceScene(rv::TransitionSlideInT::create(kSlideSeconds, next));
}
