#pragma once
// The board's tiles. GameTile is the tile sheet: one batch node over "gameSheet.png" that makes
// every tile sprite of a board (path tiles, filler dirt, coin tiles) and glows and shakes them.
// RV_Tile is the interactive tile: the glowing symbol laid over a path tile's stone, or a coin
// tile carrying its coin.
//
// Ownership: the sheet owns the stones, the dirt and the coin tiles (its children); a path tile's
// RV_Tile overlay is a child of its stone; crack overlays and a coin are children of their tile.
// Pointers handed out by the factories below are not owned by the caller: they stay valid as
// long as the sheet is alive and the tile has not been removed from it.
//
// Touches: every overlay and coin tile listens (all at once, scene-graph priority) while it is
// running. During the player's turn a touch beginning inside a tile's hit area dispatches
// "TILE_SELECTED" (an unpressed path tile) or takes a revealed coin ("COIN_PIECE_GRABBED").
// Touches are never consumed. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "SoundId.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace rv {
class Animation;
class EventListenerTouchAllAtOnce;
class SpriteFrame;
class Touch;
}  // namespace rv

class RV_Tile : public rv::Sprite {
public:
    static constexpr int kCrackTagBase = 1234;  // crack overlay of level L has tag 1234 + L
    static constexpr int kCrackLevels = 3;
    // The glow animations run under this tag, so a new glow or a reset replaces the running one.
    static constexpr int kGlowActionTag = 0x61f0;

    // Null, with the line "Invalid spriteFrameName: NAME", when the frame cache lacks the name.
    static RV_Tile* createWithSpriteFrameName(const std::string& name);
    // Autoreleased; null (nothing kept) for a null frame.
    static RV_Tile* createWithSpriteFrame(rv::SpriteFrame* frame);
    // A tile showing the engine's placeholder: the sheet's stand-in when an art frame is missing,
    // so a board with broken art still plays.
    static RV_Tile* createPlaceholder();

    bool pushedIn() const { return isPushedIn; }
    void pushedIn(bool pushed) { isPushedIn = pushed; }

    // Adds crack overlay `level` (0..2) on top of those already shown; other levels are refused
    // with a log line.
    void AddCrackLevel(unsigned level);
    // Removes every crack overlay (with its actions).
    void resetCrackLevels();

    // Coin tiles: reveals the coin with a 0.5 s spin and brightening. With the Snake idol on, the
    // tile then takes its own coin 0.5 s after the spin ends.
    void ClickCoin();
    // Takes a revealed coin: hides it and, with `notify`, dispatches "COIN_PIECE_GRABBED" with this
    // tile. Does nothing when no coin is revealed (`hasCoin` false).
    void PickUpCoin(bool notify);

    // The touch handler of one tile's listener: the first two touches of a began batch, each
    // tested against the hit rectangle (25, 25) to (width, height) of the tile's own space, edges
    // included. Does nothing outside the player's turn or for a null tile.
    static void handleTouchesBegan(RV_Tile* tile, const std::vector<rv::Touch*>& touches);
    // Whether a world point falls in this tile's hit rectangle.
    bool hitTest(const rv::Vec2& worldPoint) const;

    // The board cell the tile was made for (set by GameTile::createTileofTypeAtLoc); used by the
    // trace and the state dump. hasCell is false for tiles made any other way.
    int cellCol = 0;
    int cellRow = 0;
    bool hasCell = false;
    int tileType = -1;  // the type it was made as (symbol 0..4, coin 6..11)

    bool isPushedIn = false;  // tapped right in the current pass of the player's turn
    bool isCoinTile = false;
    bool hasCoin = false;     // the coin is revealed and can be taken
    SoundId appearEventId;
    rv::Sprite* coin = nullptr;  // child of this tile (coin tiles only)
    std::vector<rv::RefPtr<rv::SpriteFrame>> crackFrames;  // levels 0, 1, 2
    std::vector<rv::RefPtr<rv::SpriteFrame>> glowFrames;   // 8 frames: dark, bright, dark again

protected:
    RV_Tile() = default;
};

class GameTile : public rv::SpriteBatchNode {
public:
    static constexpr int kCapacity = 29;
    static constexpr int kStoneZ = 3;
    static constexpr int kCoinTileZ = 5;
    static constexpr int kCrackZ = 4;
    static constexpr int kCoinZ = 5;
    // Where overlays, cracks and coins sit in their parent: the centre of a 126 x 108 tile image.
    static constexpr float kTileCentreX = 63.f;
    static constexpr float kTileCentreY = 54.f;

    // Autoreleased; a batch node over `image` (the board passes "gameSheet.png").
    static GameTile* create(const std::string& image);
    // The scale a stone, dirt or coin tile grows to: visible width / 760.
    static float fullScale();
    ~GameTile() override;

    // Makes a tile of `type` at cell (col, row) and adds it to the sheet:
    //   0..4  a path tile with that symbol; returns its overlay
    //   6..11 a coin tile (6 whole, 7-8 halves, 9-11 thirds); returns the coin tile
    //   other filler dirt; returns null
    // The last argument has no effect. Everything made grows from nothing over 1.0 s.
    RV_Tile* createTileofTypeAtLoc(int type, int col, int row, bool unused = false);
    // The overlay of a path tile with symbol `currentType`, counter-rotated against `rotation`
    // (the stone's) so the symbol stands upright. x, y and the bool have no effect.
    RV_Tile* createAnimFrames(float x, float y, float rotation, bool unused = false);
    // A coin tile at sheet point (x, y), added to the sheet; its coin shows dark until revealed.
    RV_Tile* createCoin(int type, float x, float y);

    // Glows an RV_Tile (anything else is ignored): the full 0.4 s glow outside the player's turn
    // or with `force`, else the 0.12 s press that stays on the brightest frame. Traces
    // "glow COL ROW full|press".
    void PlayGlowOnTile(rv::Sprite* tile, bool force);
    // Shakes the stones and the dirt (not the coin tiles) for 1.0 s with strength 8.
    void ShakeThem();

    // Cell centre in the sheet's coordinates (the free convertHexCoordToSS, as a member).
    void convertHexCoordToSS(int col, int row, float* x, float* y) const;

    int32_t currentType = 13;  // type being made; read by createAnimFrames
    // The last glow and press built; kept alive until the next one replaces them.
    rv::RefPtr<rv::Animation> glowAnimation;
    rv::RefPtr<rv::Animation> pressAnimation;
    // Template for the tiles' touch listeners: each tile registers its own clone, which finds
    // its tile as the event's current target.
    rv::RefPtr<rv::EventListenerTouchAllAtOnce> touchListener;

protected:
    GameTile();

private:
    RV_Tile* tileFromFrame(const std::string& name);
    void registerTouches(RV_Tile* tile);
};
