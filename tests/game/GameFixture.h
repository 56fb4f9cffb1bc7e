#pragma once
// Headless game-scene fixture: the Director on the simulated clock (1/60 s a frame), the built
// Resources as asset root, a fresh writable folder per test, the game's sheets loaded, the player
// stats put back to a known start and a small level table of the test's choosing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

class GameLayer;
class PlayerStats;
class RV_Tile;

// One board layout of a level data file: `rows` are the stones (8 strings of 7 digits, row 0
// at the top), every other cell is a hole.
struct TestLevel {
    int interactive = 3;
    int doubletaps = 0;
    int perfecttreasures = 0;
    int piece1 = 0, piece2 = 0, piece3 = 0;
    std::vector<std::string> rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0",
                                     "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    std::vector<std::string> coins = std::vector<std::string>(8, "0,0,0,0,0,0,0");
};

// Two double nodes side by side, nothing else on the path.
TestLevel twoPairs();

class GameFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override;
    // Back to a fresh start inside one test: no scene, clock at 0, stats and level as in SetUp.
    void resetWorld();
    void TearDown() override;

    // A fixed-height view whose visible width is `width` design points (the height is 1024).
    void setVisibleWidth(float width);
    // Replaces the level table with one group holding `level` (every difficulty maps to it).
    void useLevel(const TestLevel& level);
    // Runs a fresh game scene and returns its layer.
    GameLayer* startGame();

    void frame(float dt = kFrame);
    // Frames until `seconds` of engine clock have passed.
    void runFor(double seconds);
    // Frames until the predicate holds, at most `limit` seconds; false on timeout.
    template <class Pred>
    bool runUntil(Pred pred, double limit = 30.0) {
        const double end = now() + limit;
        while (!pred()) {
            if (now() >= end) return false;
            frame();
        }
        return true;
    }
    double now() const;
    // The one player stats the game scene reads.
    static PlayerStats* stats();

    // Touch batches through the engine's touch input: all points begin together, end next frame.
    void touchBegin(const std::vector<rv::Vec2>& points);
    void touchEnd();
    void tap(const std::vector<rv::Vec2>& points);
    // Queues a tap on `tile` now, as its own touch batch (several of these in one frame keep
    // their order in the queue).
    void press(RV_Tile* tile) {
        touchBegin({centreOf(tile)});
        touchEnd();
    }

    // A key down and a frame later up, as the application hands it on: a BACK or MENU key that
    // nothing takes becomes the back event. Pad buttons with `pad` set.
    void key(const char* name, bool pad = false);

    // World centre of a tile, where a finger lands on it.
    static rv::Vec2 centreOf(RV_Tile* tile);
    // The tiles of path node `index` (second null for a single node).
    RV_Tile* nodeTile(int index, bool second = false) const;
    int pathLength() const;
    int pathIndex() const;
    // A path tile that is not part of node `index` and not pressed.
    RV_Tile* tileNotInNode(int index) const;

    // Plays until the player's turn begins (the layer waits for the first tap of a node).
    bool untilPlayerTurn(double limit = 30.0);

    std::vector<std::string> traceLines;
    // Trace lines whose kind (and detail, if given: "event GAME_OVER") start with `what`.
    std::vector<std::string> traced(const std::string& what) const;

    GameLayer* layer = nullptr;

  private:
    std::string writableDir;
    std::vector<int> downIds;
    int nextTouchId = 1;
};
