/*
 * Plays out the opening of the chest as timed actions on the layer's nodes and settles what it
 * pays. The contents are drawn when the path is completed and wait in chestDraw; about 2.5 s later
 * setTreasureSequence takes that draw, turns it into a sprite and keeps its gold in coins for
 * creditTreasure to pay. The lid and treasure sequences call back into this object, so they depend
 * on the layer that owns it and holds their sprites. The last callback leaves play to a notice or
 * goes straight to the next board.
 */
#include "ChestSequence.h"

#include <cstdlib>
#include <string>

#include "FMODWrapper.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "InfoWindow.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "ShakeAction.h"
#include "TutorialIdolPurchase.h"
#include "engine/actions/Actions.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"

namespace {

// The middle of the visible area in design points: a width of 1024 with an origin of -128 gives
// 512 - 128 = 384.
float centreX() {
    rv::Director* director = rv::Director::getInstance();
    return director->getVisibleSize().width / 2.f + director->getVisibleOrigin().x;
}

}  // namespace

// The tiles rise at 0 s, the run starts at 1.0 s and the lid opens at 2.5 s. The board pointer is
// read once, here, and must not be null; the layer's path-complete listener checks that before it
// leads here.
void ChestSequence::start() {
    GameLevel* level = layer.board;
    layer.runAction(rv::Sequence::create(
        rv::CallFunc::create([level] { level->RaiseUnusedTiles(); }), rv::DelayTime::create(kRaiseToRun),
        rv::CallFunc::create([this] { layer.runPatRun(); }), rv::DelayTime::create(kRunToOpen),
        rv::CallFunc::create([this] { openTreasure(); }), nullptr));
}

void ChestSequence::openTreasure() {
    setLidSequence();
    setTreasureSequence();
}

// Lasts 0.8 s: the lid has tipped 30 degrees at 0.2 s, when the beams and the orb appear, has
// climbed 100 points at 0.5 s and is hidden at 0.8 s. Without a lid the light effects are skipped
// too, but the treasure still comes.
void ChestSequence::setLidSequence() {
    rv::Sprite* lid = layer.chestLid;
    if (!lid) return;
    lid->runAction(rv::Sequence::create(
        rv::RotateBy::create(0.2f, 30.f), rv::CallFunc::create([this] { playTreasureParticle(); }),
        rv::MoveBy::create(0.3f, rv::Vec2(0.f, 100.f)), rv::DelayTime::create(0.3f),
        rv::CallFunc::create([this] { LidNoVis(); }), nullptr));
}

void ChestSequence::playTreasureParticle() {
    const float cx = centreX();

    rv::Sprite* beams = rv::Sprite::createWithSpriteFrameName("LIGHT_BEAMS.png");
    beams->setPosition(cx, kChestTop);
    // With light movement reduced the beams hold still; they appear and fade all the same.
    if (ReducedMotion::lightMoves())
        beams->runAction(rv::RepeatForever::create(rv::RotateBy::create(1.0f, 90.f)));
    layer.addChild(beams, 6, GameLayer::kLightBeamsTag);

    rv::Sprite* orb = rv::Sprite::createWithSpriteFrameName("ORB_YELLOW.png");
    orb->setPosition(cx, kChestTop);
    orb->setOpacity(215);
    // Growth and fade share the same 0.5 s, so the orb ends invisible but stays a child of the
    // layer until creditTreasure removes it by its tag.
    orb->runAction(
        rv::Spawn::createWithTwoActions(rv::ScaleTo::create(0.5f, 5.5f), rv::FadeOut::create(0.5f)));
    layer.addChild(orb, 6, GameLayer::kYellowOrbTag);

    // Run on the beams rather than the layer: the credit step removes them, and the fade goes
    // with them instead of reaching for a sprite that is gone.
    beams->runAction(rv::Sequence::create(rv::DelayTime::create(0.5f), rv::FadeOut::create(0.3f), nullptr));
}

void ChestSequence::LidNoVis() {
    if (layer.chestLid) layer.chestLid->setVisible(false);
}

void ChestSequence::SetTreasureZ(int z) {
    if (treasureSprite) treasureSprite->setLocalZOrder(z);
}

rv::Color3B ChestSequence::GemColor(int index) {
    static const rv::Color3B kGems[10] = {
        {209, 54, 218}, {185, 0, 82},   {255, 0, 0},    {50, 224, 175}, {110, 234, 38},
        {165, 46, 196}, {45, 168, 162}, {78, 222, 255}, {23, 97, 237},  {200, 72, 200},
    };
    if (index < 0 || index > 9) return rv::Color3B(255, 0, 0);
    return kGems[index];
}

ChestSequence::ChestDraw ChestSequence::drawTreasure() {
    PlayerStats* stats = GameLayer::GetPlayerStats();
    ChestDraw draw;
    // One number decides the kind: 0..39 is a black coin, 40..79 a coin and 80..99 a gem. It is
    // drawn even when the Monkey turns up and overrides it.
    draw.r = lrand48() % 100;
    // The day is checked before the Monkey's flag is read: a new day takes yesterday's Monkey
    // away, and the flag read first would still show it as found.
    const int monkeyLevel = stats->getMonkeyLevel();
    // The board just finished is not in the count yet, since TransitionToNextBoard adds it later.
    // With a Monkey level of 5 he waits in the chest of the fifth board, while the count is still
    // 4.
    draw.monkeyFound =
        !stats->idols[PlayerStats::kMonkey].available && stats->levelsCompletedThisPlay() == monkeyLevel - 1;
    if (draw.monkeyFound || draw.r < 40) {
        draw.gold = 0;
    } else if (draw.r < 80) {
        draw.gold = stats->coinValue();
    } else {
        // Only a gem takes this second random number, so the kind of treasure also shifts what
        // later users of lrand48 get.
        draw.gemColour = int(lrand48() % 10);
        draw.gold = stats->gemValue();
    }
    return draw;
}

void ChestSequence::recordCompletedBoard() {
    chestDraw = drawTreasure();
    GameLayer::GetPlayerStats()->recordCompletedBoard(chestDraw->gold);
}

void ChestSequence::setTreasureSequence() {
    PlayerStats* stats = GameLayer::GetPlayerStats();
    // A stored draw is used once and then cleared, so a sequence started without
    // recordCompletedBoard makes its own draw, and a second run does not show the first one's
    // contents again.
    const ChestDraw draw = chestDraw ? *chestDraw : drawTreasure();
    chestDraw.reset();
    const long r = draw.r;
    const bool monkeyFound = draw.monkeyFound;
    const bool blackCoin = !monkeyFound && r < 40;
    coins = draw.gold;

    // A reference to the member, so whichever branch creates the sprite also sets what
    // SetTreasureZ and treasure() use.
    rv::Sprite*& treasure = treasureSprite;
    rv::Vec2 exitPoint(64.f, 928.f);
    if (monkeyFound) {
        // Found, the Monkey belongs to this play as if it had been on from the start: a Cat's
        // reset, Replay or Home copy the play's starting flags back, and must not take away a
        // multiplier promised for the rest of the day.
        PlayerStats::IDOL& monkey = stats->idols[PlayerStats::kMonkey];
        monkey.available = true;
        monkey.active = true;
        monkey.activeAtPlayStart = true;
        treasure = rv::Sprite::createWithSpriteFrameName("Idol_Monkey.png");
        treasure->setScale(0.25f);
    } else if (blackCoin) {
        treasure = rv::Sprite::createWithSpriteFrameName("Bad_Coin.png");
        treasure->setScale(0.25f);
    } else if (r < 80) {
        // Black coins were taken by the branch above, so this one sees 40..79 only.
        treasure = rv::Sprite::createWithSpriteFrameName("coin_full.png");
        treasure->setScale(0.25f);
        exitPoint = rv::Vec2(64.f, 1020.f);
    } else {
        treasure = rv::Sprite::createWithSpriteFrameName("Colorless_Gem.png");
        treasure->setScale(0.5f);
        treasure->setColor(GemColor(draw.gemColour));
    }
    // For scripted plays and bots: what the chest drew and what it pays.
    rv::Trace::emit("treasure", std::string(monkeyFound ? "monkey"
                                            : blackCoin ? "black"
                                            : r < 80    ? "coin"
                                                        : "gem") +
                                    " " + std::to_string(coins));
    const float cx = centreX();
    treasure->setAnchorPoint({0.5f, 0.5f});
    treasure->setPosition(cx, kTreasureStartY);
    // At z 6 the treasure starts in front of the box (5) and behind the lid (7). SetTreasureZ(11)
    // brings it in front of both just before it rises.
    layer.addChild(treasure, 6);

    // Scale and position change together for 0.5 s; the callback after the move sounds when the
    // Monkey arrives, and does nothing for other treasures.
    auto* rise = rv::Spawn::createWithTwoActions(
        rv::ScaleTo::create(0.5f, 2.0f),
        rv::Sequence::create(rv::MoveTo::create(0.5f, rv::Vec2(cx, 512.f)),
                             rv::CallFunc::create([monkeyFound] {
                                 if (!monkeyFound) return;
                                 FMODWrapper* audio = FMODWrapper::getInstance();
                                 audio->PlaySingleEvent(audio->getEventID(SoundEvent::AcquireTreasure));
                             }),
                             nullptr));

    rv::FiniteTimeAction* leave = nullptr;
    if (blackCoin) {
        // Shrinks in place while the whole scene shakes.
        leave = rv::Sequence::create(rv::CallFunc::create([this] {
                                         // The shake lasts 1.0 s against 0.5 s of shrinking, so it
                                         // is still running when creditTreasure is called.
                                         layer.runAction(ShakeAction::actionWithDuration(
                                             1.0f, ReducedMotion::shake(5.0f), ReducedMotion::shake(5.0f)));
                                     }),
                                     rv::ScaleTo::create(0.5f, 0.f), nullptr);
    } else {
        leave = rv::Spawn::createWithTwoActions(rv::ScaleTo::create(0.5f, 0.f),
                                                rv::MoveTo::create(0.5f, exitPoint));
    }

    // Waiting 0.6 s, rising 0.5 s, holding 0.6 s and leaving 0.5 s put the payment at 2.2 s; the
    // 3.0 s after it give the explorer time to react before play moves on.
    treasure->runAction(rv::Sequence::create(
        rv::DelayTime::create(0.6f), rv::CallFunc::create([this] { SetTreasureZ(11); }), rise,
        rv::DelayTime::create(0.6f), leave,
        rv::CallFunc::create([this, monkeyFound, blackCoin] { creditTreasure(monkeyFound, blackCoin); }),
        rv::DelayTime::create(3.0f),
        rv::CallFunc::create([this, monkeyFound] { afterTreasure(monkeyFound); }), nullptr));
}

void ChestSequence::creditTreasure(bool monkeyFound, bool blackCoin) {
    PlayerStats* stats = GameLayer::GetPlayerStats();
    // Runs for a black coin and the Monkey as well, with 0 gold. The counter is set afterwards so
    // that it reads the total with this chest in it.
    stats->earnChestGold(coinsToAdd());
    layer.removeChildByTag(GameLayer::kLightBeamsTag);
    layer.removeChildByTag(GameLayer::kYellowOrbTag);
    if (InfoWindow* counter = layer.getInfoWindow()) counter->setCoinNum(stats->numberOfCoinsCollected());

    if (coinsToAdd() > 0 || monkeyFound) {
        if (rv::ParticleSystemQuad* sparkle =
                ReducedMotion::calm(rv::ParticleSystemQuad::create("Treasure_Pickup.plist"))) {
            sparkle->setPosition(64.f, 928.f);
            sparkle->setAutoRemoveOnFinish(true);
            layer.addChild(sparkle, 11);
        }
    }

    if (blackCoin) {
        layer.PanicPat();
        FMODWrapper::getInstance()->createEventInstanceAndStart(SoundEvent::BlackCoin);
    } else {
        layer.pickupPat();
    }
}

void ChestSequence::afterTreasure(bool monkeyFound) {
    PlayerStats* stats = GameLayer::GetPlayerStats();
    // Asked first on purpose: it marks the idol notified even when a notice was already shown
    // in this play, so that idol is not announced later.
    const bool newIdol = stats->isNewIdolAvailable();
    // A new idol's notice takes precedence over the Monkey's. Its closing event moves to the next
    // board, so this method must not do so as well.
    if (newIdol && !stats->newIdolWasShown()) {
        layer.showNewIdolPopup(false);
        return;
    }
    if (monkeyFound) {
        stats->newIdolWasShown(true);
        // If the notice cannot be created, control falls through to the transition; otherwise
        // nothing would move play on while input is locked.
        if (TutorialIdolPurchase* notice = TutorialIdolPurchase::create()) {
            notice->isGameOver(false);
            notice->isMonkeyIdol(true);
            layer.addChild(notice, 18, GameLayer::kNewIdolPopupTag);
            return;
        }
    }
    layer.TransitionToNextBoard(false);
}
