/*
 * Builds the sprites of a board and turns touches on them into events. A type number picks filler
 * dirt, a coin tile or a stone with a symbol overlay; the last two get a touch listener, cloned
 * from one template, that finds its tile as the event's current target. In the player's turn a
 * touch then either announces a selected tile or takes a revealed coin, and judging is left to
 * whoever listens. The type being made reaches the overlay's construction through currentType, so
 * that must be set first.
 */
#include "GameTile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CustomEvents.h"
#include "FMODWrapper.h"
#include "HexGeometry.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "ShakeAction.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/Touch.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "GameTile";

std::string frameName(const char* format, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

// With "glow_%1d%1d.png", symbol 3 at step 2 gives "glow_32.png". The digits run together, so each
// number has to stay below 10 for the name to be unambiguous.
std::string frameName(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Gives 0, 60, 120, 180, 240 or 300 degrees: a hexagon turned by sixths keeps its outline, so the
// art varies while the stones still fit their cells. Each call takes one lrand48() draw, so adding
// or dropping a call shifts the later draws.
float randomSixthTurn() { return static_cast<float>(lrand48() % 6) * 60.f; }

bool isPlayerTurn() { return PlayerStatsAccess::GetPlayerStats()->isPlayerTurn(); }

rv::SpriteFrame* cachedFrame(const std::string& name) {
    return rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RV_Tile

RV_Tile* RV_Tile::createWithSpriteFrameName(const std::string& name) {
    auto* cache = rv::SpriteFrameCache::getInstance();
    if (!cache->hasSpriteFrame(name)) {
        rv::logE(kTag, "Invalid spriteFrameName: " + name);
        return nullptr;
    }
    return createWithSpriteFrame(cache->getSpriteFrameByName(name));
}

RV_Tile* RV_Tile::createWithSpriteFrame(rv::SpriteFrame* frame) {
    if (!frame) return nullptr;
    // The new tile starts with one reference. Release on failure destroys it; autorelease on
    // success leaves it to the pool, so a caller must give the tile a parent or retain it to keep
    // it.
    auto* tile = new RV_Tile();
    if (!tile->initWithSpriteFrame(frame)) {
        tile->release();
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

RV_Tile* RV_Tile::createPlaceholder() {
    auto* tile = new RV_Tile();
    // A null frame makes the sprite show the engine's placeholder.
    if (!tile->initWithSpriteFrame(nullptr)) {
        tile->release();
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

// createCoin leaves crackFrames empty, so a coin tile refuses each level, while createAnimFrames
// loads three. The first test keeps the index inside the list, the second keeps the tag within the
// range that resetCrackLevels clears.
void RV_Tile::AddCrackLevel(unsigned level) {
    if (level >= crackFrames.size() || level >= static_cast<unsigned>(kCrackLevels)) {
        rv::logE(kTag, "crack level " + std::to_string(level) + " refused: the tile has " +
                           std::to_string(crackFrames.size()) + " crack frames");
        return;
    }
    RV_Tile* crack = createWithSpriteFrame(crackFrames[level].get());
    // The factory gives null for a null frame or a failed init; the placeholder keeps the calls
    // below from going through a null pointer.
    if (!crack) crack = createPlaceholder();
    crack->setPosition(GameTile::kTileCentreX, GameTile::kTileCentreY);
    crack->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
    crack->setRotation(randomSixthTurn());
    crack->setScale(0.95f);
    addChild(crack, GameTile::kCrackZ, kCrackTagBase + static_cast<int>(level));
}

// Works by tag, 1234 to 1236. The two cracks createCoin puts on a coin tile are added without such
// a tag, so they stay.
void RV_Tile::resetCrackLevels() {
    for (int level = 0; level < kCrackLevels; ++level) {
        // A strike can be counted twice at the same level only through a reset in between, but
        // remove every child with the tag all the same.
        while (getChildByTag(kCrackTagBase + level)) removeChildByTag(kCrackTagBase + level, true);
    }
}

// Does not set hasCoin. With the Snake idol on, the pick-up runs 0.5 + 0.5 = 1.0 s from now and
// does nothing unless hasCoin has been set by then.
void RV_Tile::ClickCoin() {
    if (!coin) return;
    auto* tint = rv::TintTo::create(0.5f, 255, 255, 255);
    // Folds the angle to less than one turn, so 5060 becomes 20 and repeated reveals do not aim at
    // ever larger angles.
    float r = std::fmod(coin->getRotation(), 360.f);
    coin->setRotation(r);
    auto* spin = rv::EaseOut::create(rv::RotateTo::create(0.5f, r + 5000.f), 10.f);
    auto* reveal = rv::Spawn::createWithTwoActions(spin, tint);
    if (PlayerStatsAccess::GetPlayerStats()->idols[PlayerStats::kSnake].active) {
        // The coin is this tile's child, so the tile outlives the call.
        coin->runAction(rv::Sequence::create(reveal, rv::DelayTime::create(0.5f),
                                             rv::CallFunc::create([this] { PickUpCoin(true); }), nullptr));
    } else {
        coin->runAction(reveal);
    }
}

void RV_Tile::PickUpCoin(bool notify) {
    if (!hasCoin) return;
    // Cleared before the event goes out, so a second touch or the Snake's delayed call finds
    // nothing to take and the coin is announced once.
    hasCoin = false;
    if (coin) coin->setVisible(false);
    if (notify)
        rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            CustomEvents::kCoinPieceGrabbed, this);
}

bool RV_Tile::hitTest(const rv::Vec2& worldPoint) const {
    // A tile still growing from (or shrunk to) nothing has no area; its inverse transform would
    // degenerate to the identity and catch touches near the screen's corner.
    rv::AffineTransform world = getNodeToWorldTransform();
    if (world.a * world.d - world.b * world.c == 0.f) return false;
    // In the tile's own space scale and rotation are already undone, so the 25 points are
    // unscaled. A 126 x 108 tile gets a rectangle of 101 x 83 starting at (25, 25).
    rv::Vec2 p = convertToNodeSpace(worldPoint);
    const rv::Size& size = getContentSize();
    // Deliberately lopsided: 25 points are cut off the left and bottom only, the right and top
    // edges count.
    rv::Rect hit(25.f, 25.f, size.width - 25.f, size.height - 25.f);
    return hit.containsPoint(p);
}

void RV_Tile::handleTouchesBegan(RV_Tile* tile, const std::vector<rv::Touch*>& touches) {
    if (!tile || !isPlayerTurn()) return;
    size_t looked = touches.size() < 2 ? touches.size() : 2;
    // The turn is checked once for the batch, but pushedIn() is read again for each touch: if a
    // listener marks the tile pressed during the first, a second finger on it sends nothing.
    for (size_t i = 0; i < looked; ++i) {
        if (!touches[i] || !tile->hitTest(touches[i]->getLocation())) continue;
        if (tile->isCoinTile) {
            if (tile->hasCoin) tile->PickUpCoin(true);
        } else if (!tile->pushedIn()) {
            rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                CustomEvents::kTileSelected, tile);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// GameTile

GameTile::GameTile() {
    touchListener = rv::EventListenerTouchAllAtOnce::create();
    // The callback captures nothing, so one template serves every clone. A target that is not an
    // RV_Tile casts to null, which the handler ignores.
    touchListener->onTouchesBegan = [](const std::vector<rv::Touch*>& touches, rv::Event* event) {
        RV_Tile::handleTouchesBegan(dynamic_cast<RV_Tile*>(event ? event->getCurrentTarget() : nullptr), touches);
    };
}

GameTile::~GameTile() = default;

GameTile* GameTile::create(const std::string& image) {
    auto* sheet = new GameTile();
    if (!sheet->initWithFile(image, kCapacity)) {
        sheet->release();
        return nullptr;
    }
    sheet->autorelease();
    return sheet;
}

float GameTile::fullScale() { return rv::Director::getInstance()->getVisibleSize().width / 760.f; }

// The leading :: picks the free function; without it this member would call itself endlessly.
void GameTile::convertHexCoordToSS(int col, int row, float* x, float* y) const {
    ::convertHexCoordToSS(col, row, x, y);
}

RV_Tile* GameTile::tileFromFrame(const std::string& name) {
    RV_Tile* tile = RV_Tile::createWithSpriteFrameName(name);
    return tile ? tile : RV_Tile::createPlaceholder();
}

void GameTile::registerTouches(RV_Tile* tile) {
    rv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener->clone(), tile);
}

RV_Tile* GameTile::createTileofTypeAtLoc(int type, int col, int row, bool) {
    // Must come before createAnimFrames, which reads the symbol from here and not from an
    // argument.
    currentType = type;
    float s0 = GameTile::fullScale();
    auto* grow = rv::ScaleTo::create(1.0f, s0);
    float x = 0.f, y = 0.f;
    convertHexCoordToSS(col, row, &x, &y);

    // Tested before the dirt case, whose "type >= 5" would otherwise swallow the coins. So 7 makes
    // a coin tile, 5, 12 and -1 make dirt, and 3 falls through to a stone with symbol 3.
    if (type >= 6 && type <= 11) {
        RV_Tile* coinTile = createCoin(type, x, y);
        coinTile->cellCol = col;
        coinTile->cellRow = row;
        coinTile->hasCell = true;
        coinTile->tileType = type;
        return coinTile;
    }
    if (type >= 5 || type < 0) {
        auto* dirt = rv::Sprite::createWithSpriteFrameName(frameName("dirt_%1d.png", static_cast<int>(lrand48() % 5)));
        dirt->setPosition(x, y);
        dirt->setScale(0.f);
        dirt->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
        dirt->setRotation(randomSixthTurn());
        dirt->runAction(grow);
        addChild(dirt, kStoneZ);
        return nullptr;
    }
    auto* stone = rv::Sprite::createWithSpriteFrameName(frameName("tile_%1d.png", static_cast<int>(lrand48() % 4)));
    stone->setPosition(x, y);
    stone->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
    stone->setRotation(randomSixthTurn());
    stone->setScale(0.f);
    stone->runAction(grow);
    addChild(stone, kStoneZ);

    RV_Tile* overlay = createAnimFrames(x, y, stone->getRotation());
    // As a child of the stone, the overlay moves with it, so shaking the stone carries the symbol
    // and its cracks along.
    stone->addChild(overlay);
    overlay->cellCol = col;
    overlay->cellRow = row;
    overlay->hasCell = true;
    overlay->tileType = type;
    return overlay;
}

RV_Tile* GameTile::createAnimFrames(float, float, float rotation, bool) {
    int symbol = currentType;
    RV_Tile* tile = tileFromFrame(frameName("glow_%1d%1d.png", symbol, 0));
    // Steps 0 to 3 brighten and the rest mirror them. PlayGlowOnTile relies on this order: its
    // press takes the first four entries and so ends on step 3.
    static constexpr int kGlowOrder[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    tile->glowFrames.clear();
    for (int step : kGlowOrder) tile->glowFrames.emplace_back(cachedFrame(frameName("glow_%1d%1d.png", symbol, step)));
    tile->crackFrames.clear();
    for (int level = 0; level < RV_Tile::kCrackLevels; ++level)
        tile->crackFrames.emplace_back(cachedFrame(frameName("crack_%1d.png", level)));
    if (hasSymbolChime(symbol))
        tile->appearEventId = FMODWrapper::getInstance()->getEventID(symbolChime(symbol));

    tile->setPosition(kTileCentreX, kTileCentreY);
    // A stone at 120 degrees gets an overlay at 240; together they make a full turn and the symbol
    // is upright.
    tile->setRotation(360.f - rotation);
    tile->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
    // Grows to 1 and not to fullScale(), because the stone's scale already applies to its child.
    // Both grow together, so halfway through the symbol is at 0.5 x 0.5 = 0.25 of its final size.
    tile->setScale(0.f);
    tile->runAction(rv::ScaleTo::create(1.0f, 1.0f));
    registerTouches(tile);
    return tile;
}

RV_Tile* GameTile::createCoin(int type, float x, float y) {
    float s0 = GameTile::fullScale();
    RV_Tile* tile = tileFromFrame(frameName("tile_%1d.png", static_cast<int>(lrand48() % 4)));
    tile->isCoinTile = true;
    tile->setScale(0.f);
    tile->setPosition(x, y);
    tile->runAction(rv::ScaleTo::create(1.0f, s0));

    // Types 6 to 11 map to coin_00.png to coin_05.png.
    auto* coin = rv::Sprite::createWithSpriteFrameName(frameName("coin_0%d.png", type - 6));
    tile->coin = coin;
    coin->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
    coin->setRotation(randomSixthTurn());
    coin->setPosition(kTileCentreX, kTileCentreY);
    coin->setScale(s0 * 0.5f);
    // The dark tint marks an unrevealed coin; ClickCoin brightens it to 255. Until hasCoin is set,
    // touches on the tile do nothing.
    coin->setColor(rv::Color3B(75, 75, 75));

    auto* crack0 = rv::Sprite::createWithSpriteFrameName("crack_0.png");
    auto* crack1 = rv::Sprite::createWithSpriteFrameName("crack_1.png");
    for (auto* crack : {crack0, crack1}) {
        crack->setAnchorPoint(rv::Vec2(0.5f, 0.5f));
        crack->setRotation(randomSixthTurn());
        crack->setPosition(kTileCentreX, kTileCentreY);
    }
    crack0->setScale(s0 * 0.95f);
    crack1->setScale(0.95f);

    tile->addChild(crack0, kCrackZ);
    tile->addChild(crack1, kCrackZ);
    tile->addChild(coin, kCoinZ);
    registerTouches(tile);
    addChild(tile, kCoinTileZ);
    return tile;
}

void GameTile::PlayGlowOnTile(rv::Sprite* sprite, bool force) {
    auto* tile = dynamic_cast<RV_Tile*>(sprite);
    if (!tile) return;
    bool full = !isPlayerTurn() || force;
    std::vector<rv::SpriteFrame*> frames;
    size_t count = full ? tile->glowFrames.size() : std::min<size_t>(4, tile->glowFrames.size());
    for (size_t i = 0; i < count; ++i) frames.push_back(tile->glowFrames[i].get());
    rv::Animation* animation = rv::Animation::createWithSpriteFrames(frames, full ? 0.05f : 0.03f, 1);
    // Restoring the original frame would undo the press, which has to stay lit. The full glow
    // needs no restoring, since its last frame is step 0 again.
    animation->setRestoreOriginalFrame(false);
    if (full) {
        glowAnimation = animation;
    } else {
        pressAnimation = animation;
    }
    // Stop first, then run: two animations at once would both set the tile's frame, and the new
    // one carries the same tag.
    tile->stopActionByTag(RV_Tile::kGlowActionTag);
    auto* animate = rv::Animate::create(animation);
    animate->setTag(RV_Tile::kGlowActionTag);
    tile->runAction(animate);
    rv::Trace::emit("glow", std::to_string(tile->cellCol) + " " + std::to_string(tile->cellRow) +
                                (full ? " full" : " press"));
}

void GameTile::ShakeThem() {
    for (rv::Node* child : getChildren()) {
        // Stones and dirt are plain sprites, while a coin tile is itself an RV_Tile and is
        // skipped. Each child gets its own action, since a shake remembers its target's starting
        // position.
        if (!dynamic_cast<rv::Sprite*>(child) || dynamic_cast<RV_Tile*>(child)) continue;
        child->runAction(
            ShakeAction::actionWithDuration(1.0f, ReducedMotion::shake(8.f), ReducedMotion::shake(8.f)));
    }
}
