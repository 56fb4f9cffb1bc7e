#pragma once
// One board: the tile sheet laid out from a level description, the memory path the player
// repeats, the coin pieces, and the playback, judging, strikes and effects on them.
//
// Made by LevelLoader::GetLevelByDifficulty: GameLevel::create() (construct + init), then
// setLayout once. The game scene adds it at z-order 2 and drives it from its turn state
// machine; the board answers through custom events ("PATH_COMPLETE", "GAME_OVER",
// "EAGLE_IDOL_DONE"). Whose turn it is lives in PlayerStats (isPlayerTurn), which the board both
// reads and flips. Every timed step (0.4 s, 0.5 s, 0.8 s waits) is an action run on the board, so
// stopping the board's actions stops the playback.
//
// Ownership: the board owns its tile sheet (a child); `path` and `coinPieces` point at tiles of
// that sheet and are valid while the board lives. The level description is not owned: it lives
// in the loader for the whole process. Main thread only.
#include <cstdint>
#include <random>
#include <vector>

#include "SoundId.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

class BoardCursor;
class GameTile;
class RV_Tile;
struct LEVEL_DESC;

namespace rv {
class JsonWriter;
class SpriteFrame;
}  // namespace rv

// A board cell.
struct TILE_INDICES {
    int32_t row = 0;  // 0..7, top to bottom
    int32_t col = 0;  // 0..6, left to right
};

// One step of the path. A node with a secondTile is a double-tap node: both tiles are shown at
// once and both must be tapped.
struct PATH_NODE {
    RV_Tile* tile = nullptr;        // not owned
    RV_Tile* secondTile = nullptr;  // not owned; null for a single node
};

class GameLevel : public rv::Layer {
public:
    static constexpr int kSheetZ = 3;
    static constexpr int kDustZ = 1;
    static constexpr int kCoinSparkleZ = 8;
    static constexpr int kCursorZ = 7;
    static constexpr int kWalkwayCol = 3;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 8;

    // Autoreleased, initialised, not yet laid out; null if initialisation fails.
    static GameLevel* create();
    // Seeds the generator of the layout's two shuffles, once at launch with the launch seed.
    // Every board of the run continues the same sequence, and the shuffles take nothing from
    // lrand48(), so they shift none of the other random choices.
    static void seedShuffles(uint32_t seed);
    bool init() override;
    ~GameLevel() override;
    // The board's per-frame tick; nothing happens on it.
    void update(float dt) override;

    // --- layout (once, right after create) ---
    // Builds the tile sheet, the path (shuffled cells, the first `doubletaps` nodes double, then
    // the nodes shuffled), the filler dirt, the walkway ends in column 3 and the coin pieces.
    // Data outside the loader's limits is clipped rather than trusted (a log line says so).
    void setLayout(const LEVEL_DESC* desc);
    // The Gator is off and the layout has double taps.
    bool hasDblClicks() const;
    // The layout has coin pieces.
    bool hasCoins() const;
    // The last coin piece of the board has been revealed (true from the start without coins).
    // The argument is not used.
    bool CoinIsLast(int) const;

    // --- playback and judging ---
    // The step function: once per shown node in the game's turn (then again by itself every
    // 0.5 s) and once per right tap in the player's turn. The argument has no effect.
    void nextTileInPath(bool);
    // Whether `tile` belongs to the node at pathIndex; a right tile is marked pressed.
    bool checkTile(RV_Tile* tile);
    bool isDblTapNode() const;
    // Every path tile back to its unlit frame, not pressed.
    void clearClickedTiles();
    // Shows the node at pathIndex (the Bat) / at `index`, full glow and sound, index unchanged.
    void showNextTile();
    void showNextTilebyIndex(int index);
    // Shows the revealed nodes from pathIndex on, one every 0.5 s, then dispatches
    // "EAGLE_IDOL_DONE" (never from inside this call).
    void playPathFromCurrent();

    // --- strikes and resets ---
    void AddCrackLevel();
    void DropTheCoins();
    void ShakeThem();
    void resetCurrentLevel();

    // --- effects ---
    void MakeSomeDust(int col, int row);
    void RaiseUnusedTiles();

    // --- automation ---
    // The `board` object of the state dump.
    void writeJson(rv::JsonWriter& json) const;
    // Centre of cell (col, row) in world design points: where the script's "tap-cell" touches.
    rv::Vec2 cellWorldPosition(int col, int row) const;
    // Whether cell (col, row) of the grid holds a stone a touch can land on: a path tile, filler
    // dirt, the walkway's bottom end or a coin tile still standing (a strike takes them away).
    bool hasStoneAt(int col, int row) const;
    // The keys' cursor (made with the layout; a child of the board), or null.
    BoardCursor* getCursor() const { return cursor; }

    // --- read-only views ---
    int getPathIndex() const { return pathIndex; }
    int getRevealedSteps() const { return revealedSteps; }
    int getRevealedCoinPiece() const { return revealedCoinPiece; }
    int getCrackLevel() const { return crackLevel; }
    bool isGameOver() const { return gameOver; }
    const std::vector<PATH_NODE>& getPath() const { return path; }
    const std::vector<RV_Tile*>& getCoinPieces() const { return coinPieces; }
    const LEVEL_DESC* getLevelDesc() const { return levelDesc; }
    GameTile* getTileSheet() const { return tileSheet; }

protected:
    GameLevel();

private:
    const PATH_NODE* nodeAt(int index) const;
    void showNode(const PATH_NODE& node, bool force);
    void revealCoinPiece(int k);
    template <class Fn>
    void forEachPathTile(Fn fn) {
        for (PATH_NODE& node : path) {
            if (node.tile) fn(node.tile);
            if (node.secondTile) fn(node.secondTile);
        }
    }
    void makeDirtWithDust(int col, int row);

    int32_t pathIndex = 0;
    int32_t revealedSteps = 1;
    int32_t revealedCoinPiece = -1;
    int32_t crackLevel = 0;
    bool gameOver = false;
    // A strike has shrunk the coin tiles away. They stay down, through the Cat's reset too, until
    // a piece's reveal grows its own tile back.
    bool coinsDropped = false;
    std::vector<PATH_NODE> path;
    std::vector<RV_Tile*> coinPieces;  // not owned: tiles of the sheet, in cell scan order
    const LEVEL_DESC* levelDesc = nullptr;
    GameTile* tileSheet = nullptr;     // child of the board
    BoardCursor* cursor = nullptr;     // child of the board
    SoundId blockRiseEventId;
    rv::ValueMap poofParticle;
    rv::RefPtr<rv::SpriteFrame> poofFrame;

    static std::mt19937 _shuffleEngine;
};
