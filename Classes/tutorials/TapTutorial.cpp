/*
 * Plays one tap lesson as a fixed timeline on a layer. The init step builds the dialog, its line
 * of words and the invisible hands out of view, and the first entry into the scene starts a single
 * action sequence. Its board step creates the demonstration tiles and records those to tap in
 * _clickTiles, which the show and tap steps then read, so these must come after it. The lesson row
 * picks glow or coin behaviour in both steps. The last step dispatches the event that ends the
 * lesson.
 */
#include "TapTutorial.h"

#include <algorithm>
#include <cstdio>

#include "CustomEvents.h"
#include "FMODWrapper.h"
#include "GameTile.h"
#include "HexGeometry.h"
#include "ReducedMotion.h"
#include "engine/actions/Actions.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr SoundEvent kCoinSound = SoundEvent::CoinAppear;
constexpr const char* kCoinBurst = "Stage_Coin_Active.plist";
// The gold of the words on the game's dark panels (the new-idol sign's).
const rv::Color4B kLineInk(247, 209, 72, 255);

rv::Size visibleSize() { return rv::Director::getInstance()->getVisibleSize(); }

// Frames are numbered from 1, and one missing from the cache is skipped, which shortens the
// animation. With all eight it lasts 8 * 0.06 = 0.48 s, so a hand started at 4.5 s finishes just
// before the tap lands at 5.0 s.
rv::Animation* makeHandAnimation() {
    std::vector<rv::SpriteFrame*> frames;
    rv::SpriteFrameCache* cache = rv::SpriteFrameCache::getInstance();
    char name[32];
    for (int i = 1; i <= TapTutorial::kHandFrames; ++i) {
        std::snprintf(name, sizeof name, "Hand_%1d.png", i);
        if (rv::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    return rv::Animation::createWithSpriteFrames(frames, TapTutorial::kHandFrameDelay, 1);
}

}  // namespace

// Keeps a reference to the lesson row, not a copy, so the row must outlive the layer. The click
// slots are sized here and stay null until buildBoard fills them.
TapTutorial::TapTutorial(const TapLesson& lesson) : _lesson(lesson) {
    _clickTiles.assign(size_t(lesson.clickCount), nullptr);
}

bool TapTutorial::init() {
    if (!rv::Layer::init()) return false;
    const rv::Size visible = visibleSize();

    rv::Sprite* dialog = rv::Sprite::createWithSpriteFrameName("dialogWindow.png");
    // With the anchor on the top edge, the 1.5 vertical stretch grows downwards only, and the top
    // stays 16 points above the view.
    dialog->setAnchorPoint({0.5f, 1.f});
    dialog->setScale(1.0f, 1.5f);
    dialog->setPosition(visible.width / 2.f, visible.height + 16.f);
    addChild(dialog, kDialogZ);
    // Must follow the dialog's scale and position, because the line is placed from its bounding
    // box.
    addLine(*dialog);

    for (int i = 0; i < _lesson.clickCount; ++i) {
        _handAnims.emplace_back(makeHandAnimation());

        // Only the first clickCount entries of clicks are read, so the -1 that fills the second
        // entry of a single-tap lesson is never used as an index.
        const TapLessonTile& target = _lesson.tiles[size_t(_lesson.clicks[size_t(i)])];
        rv::Sprite* hand = rv::Sprite::createWithSpriteFrameName("Hand_1.png");
        hand->setAnchorPoint({0.5f, 0.15f});
        hand->setPosition(convertHexCoordToSS(target.col, target.row));
        // Half size on a view 768 wide, in proportion elsewhere: a width of 384 gives 0.25.
        hand->setScale(visible.width / 768.f * 0.5f);
        hand->setOpacity(0);
        if (i == 0 && _lesson.mirrorFirstHand) hand->setFlippedX(true);
        addChild(hand, kHandZ, i == 0 ? kHandTag : kSecondHandTag);
        _hands.push_back(hand);
    }

    // The children are laid out at their final places and the whole layer is raised, so the
    // timeline's move down by the same kSlide brings it to 0.
    setPosition(0.f, kSlide);
    return true;
}

void TapTutorial::addLine(const rv::Sprite& dialog) {
    const rv::Size visible = visibleSize();
    _line = rv::Label::createWithTTF(_lesson.line, "Adventure.ttf", kLineFontSize);
    if (!_line) return;
    _line->setTextColor(kLineInk);
    _line->setAnchorPoint({0.5f, 0.5f});
    const rv::Rect panel = dialog.getBoundingBox();
    _line->setPosition(visible.width / 2.f, panel.getMinY() + kLineAboveDialogBottom);
    // The words are written to fit the narrowest view at full size; a view narrower still gets
    // them smaller rather than cut at the screen's edges.
    const float room = std::min(panel.size.width, visible.width) - 2.f * kLineSideRoom;
    const float width = _line->getContentSize().width;
    // For example, a room of 592 and a width of 740 give a scale of 0.8. The test for a positive
    // width prevents a division by zero when the room is negative and the line is empty.
    if (width > room && width > 0.f) _line->setScale(room / width);
    addChild(_line, kLineZ, kLineTag);
}

void TapTutorial::onEnter() {
    rv::Layer::onEnter();
    if (_timelineStarted) return;
    _timelineStarted = true;
    rv::Trace::emit("tutorial", _lesson.name);
    runTimeline();
}

void TapTutorial::runTimeline() {
    // One sequence on the layer: the waits are the gaps between the steps, so the step times are
    // the sums of the durations and cannot drift apart.
    runAction(rv::Sequence::create(
        {rv::DelayTime::create(kSlideInAt), rv::MoveBy::create(kBoardAt - kSlideInAt, rv::Vec2(0.f, -kSlide)),
         rv::CallFunc::create([this] { buildBoard(); }), rv::DelayTime::create(kShowAt - kBoardAt),
         rv::CallFunc::create([this] { showClickTiles(); }), rv::DelayTime::create(kHandAt - kShowAt),
         rv::CallFunc::create([this] { PlayHandAnim(); }), rv::DelayTime::create(kTapAt - kHandAt),
         rv::CallFunc::create([this] { landTap(); }), rv::DelayTime::create(kHappyAt - kTapAt),
         rv::CallFunc::create([this] { FadeExpressions(); }), rv::DelayTime::create(kSlideOutAt - kHappyAt),
         rv::MoveBy::create(kTutOverAt - kSlideOutAt, rv::Vec2(0.f, kSlide)),
         rv::CallFunc::create([this] { finish(); })}));
}

rv::Vec2 TapTutorial::convertHexCoordToSS(int col, int row) const {
    // The board's screen (visible width, content scale, window height), so hands and the
    // demonstration tiles agree on every screen.
    const HexScreen screen = currentHexScreen();
    // s0 follows the view's width alone and scales the left margin; s adds the content scale and
    // sizes the cells.
    const float s0 = screen.visibleWidth / 760.f;
    const float s = s0 * screen.contentScale;
    // With s0 and s both 1, column 2 gives 1.5 * 126 + 100 - 21 = 268.
    const float x = float(1.5 * double(float(col) * 63.f * s) + double(100.f * s0) - double(21.f * s));
    // Odd columns sit half a cell lower. With s at 1, column 1 row 0 lies 54 + 135 + 54 = 243
    // below the window's top, and column 2 row 1 lies 108 + 135 + 54 = 297 below it.
    const float y =
        screen.winHeight - (float(row) * 108.f * s + float(col % 2) * 108.f * s / 2.f + 135.f) - 54.f * s;
    return {x, y};
}

void TapTutorial::buildBoard() {
    GameTile* board = GameTile::create("gameSheet.png");
    for (size_t i = 0; i < _lesson.tiles.size(); ++i) {
        const TapLessonTile& t = _lesson.tiles[i];
        RV_Tile* tile = board->createTileofTypeAtLoc(t.type, t.col, t.row, true);
        // Slots follow the order of clicks, not of creation, so slot i matches hand i: with clicks
        // {2, 1}, tile 2 goes to slot 0 and tile 1 to slot 1.
        for (int c = 0; c < _lesson.clickCount; ++c)
            if (_lesson.clicks[size_t(c)] == int(i)) _clickTiles[size_t(c)] = tile;
    }
    board->setPosition(kBoardOffsetX, kBoardOffsetY);
    addChild(board, kBoardZ, kBoardTag);
    _board = board;
    addFaces();
}

// Both faces share one spot, the worried one in front. The happy one waits there at zero opacity
// until FadeExpressions.
void TapTutorial::addFaces() {
    const rv::Size visible = visibleSize();
    rv::Sprite* worried = rv::Sprite::createWithSpriteFrameName("Worried.png");
    const rv::Vec2 at(0.72f * visible.width, visible.height - worried->getContentSize().height / 2.f);
    worried->setPosition(at);
    worried->setScale(0.6f);
    worried->setOpacity(0);
    worried->runAction(rv::FadeTo::create(1.0f, 255));
    addChild(worried, kWorriedZ, kWorriedTag);

    rv::Sprite* happy = rv::Sprite::createWithSpriteFrameName("Happy.png");
    happy->setPosition(at);
    happy->setScale(0.6f);
    happy->setOpacity(0);
    addChild(happy, kHappyZ, kHappyTag);
}

// A coin lesson uses slot 0 only and plays its sound even if that slot is null; a glow lesson
// treats every slot.
void TapTutorial::showClickTiles() {
    if (_lesson.demo == TapDemo::RevealCoin) {
        RV_Tile* coin = clickTile(0);
        if (coin && coin->isCoinTile) coin->ClickCoin();
        addCoinBurst(coin);
        playCoinSound();
        return;
    }
    for (RV_Tile* tile : _clickTiles) {
        if (_board) _board->PlayGlowOnTile(tile, false);
        playSymbolSound(tile);
    }
}

void TapTutorial::PlayHandAnim() {
    for (size_t i = 0; i < _handAnims.size(); ++i) {
        auto* hand = static_cast<rv::Sprite*>(getChildByTag(i == 0 ? kHandTag : kSecondHandTag));
        if (!hand) continue;
        hand->setOpacity(255);
        hand->runAction(rv::Animate::create(_handAnims[i].get()));
    }
}

void TapTutorial::landTap() {
    if (_lesson.demo == TapDemo::RevealCoin) {
        addCoinBurst(clickTile(0));
        playCoinSound();
        return;
    }
    // All presses first, then the sounds, so the two tiles of a double node light on the same
    // frame and their sounds start together.
    for (RV_Tile* tile : _clickTiles) {
        // A tile with fewer than four glow frames gets no press, since the loop below would read
        // past its end, but its sound still plays.
        if (!tile || tile->glowFrames.size() < size_t(kPressFrames)) continue;
        std::vector<rv::SpriteFrame*> frames;
        for (int f = 0; f < kPressFrames; ++f) frames.push_back(tile->glowFrames[size_t(f)].get());
        rv::Action* press =
            rv::Animate::create(rv::Animation::createWithSpriteFrames(frames, kPressFrameDelay, 1));
        press->setTag(RV_Tile::kGlowActionTag);
        // The running glow is stopped before the press starts, so that two animations don't set
        // the tile's frame at once. Both carry the same tag, so stopping after the start could end
        // the press instead.
        tile->stopActionByTag(RV_Tile::kGlowActionTag);
        tile->runAction(press);
    }
    for (RV_Tile* tile : _clickTiles) playSymbolSound(tile);
}

// The happy face is opaque at once behind the worried one, so the 0.25 s fade uncovers it without
// a gap.
void TapTutorial::FadeExpressions() {
    if (rv::Node* worried = getChildByTag(kWorriedTag)) worried->runAction(rv::FadeTo::create(0.25f, 0));
    if (rv::Node* happy = getChildByTag(kHappyTag)) happy->setOpacity(255);
}

void TapTutorial::finish() {
    // The game scene removes (and so may free) the lesson inside this dispatch; nothing of the
    // lesson may be touched after it.
    rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::kTutorialOver, this);
}

void TapTutorial::addCoinBurst(RV_Tile* coinTile) {
    if (!coinTile) return;
    rv::ParticleSystemQuad* burst = ReducedMotion::calm(rv::ParticleSystemQuad::create(kCoinBurst));
    if (!burst) return;
    // The burst is a child of the lesson, while the tile's position is relative to the board, so
    // the board's offset is added: (300, 600) becomes (278, 550).
    burst->setPosition(coinTile->getPosition() + rv::Vec2(kBoardOffsetX, kBoardOffsetY));
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, kCoinBurstZ);
}

void TapTutorial::playSymbolSound(RV_Tile* tile) {
    if (!tile) return;
    FMODWrapper::getInstance()->PlaySingleEvent(tile->appearEventId);
}

void TapTutorial::playCoinSound() {
    // Tracked like every coin sound of the game; the slot is never stopped, the service lets it
    // go once the sound has ended (and reports a sound it could not start).
    FMODWrapper::getInstance()->createEventInstanceAndStart(kCoinSound);
}

// An index past the lesson's click count is ignored. A tile set before the board step is
// overwritten by buildBoard.
void TapTutorial::setClickTileAt(size_t i, RV_Tile* tile) {
    if (i < _clickTiles.size()) _clickTiles[i] = tile;
}

rv::Animation* TapTutorial::handAnimation(size_t i) const {
    return i < _handAnims.size() ? _handAnims[i].get() : nullptr;
}
