#pragma once
// The built-in player of --autoplay. It plays as a person does, with touches only, through the
// engine's touch input (the same path the mouse, fingers and scripts take); it looks at the game
// to know where to touch (the path it was shown, the buttons on screen) and never calls the
// game's own logic.
//
// What it does, on the engine clock:
// - main menu: presses Start; game-over screen: presses Replay; new-idol notice: closes it;
//   options, credits and idol room (reached by stray touches): goes back; each button is pressed
//   0.4-0.8 s after it appears, so it is seen the way a person would see it;
// - player's turn: taps the current path node 0.25-0.45 s after the node became current (the
//   second tile of a double node 0.1-0.3 s after the first), and first picks up every revealed
//   coin; with probability 1 - accuracy a tap goes to a wrong path tile instead;
// - everything else (the game showing the path, tutorials, the chest, transitions): waits.
// A touch begins in one frame and ends in the next, with its own touch id (kTouchId), so stray
// touches from a script or the mouse do not disturb it.
//
// Reporting: one progress line per completed board on stderr, and a summary line (boards,
// strikes, game overs, gold, frames, seconds) when the wanted number of boards is reached or,
// failing that, when the player is destroyed. With `boards` set it asks the application to
// quit (saving as the close button does) once that many boards are completed.
//
// Ownership: held by whoever starts it (the application delegate for --autoplay, or a test). It
// ticks from the Director's scheduler ahead of the scene's nodes while it lives and unschedules
// itself in its destructor. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/platform/LaunchOptions.h"

namespace rv {
class MenuItemImage;
class Node;
}  // namespace rv
class GameLayer;
class GameLevel;
class RV_Tile;

class AutoPlayer {
  public:
    static constexpr int kTouchId = 1000;

    struct Options {
        double accuracy = 1.0;      // probability that a path tap goes to the right tile
        std::optional<int> boards;  // completed boards after which to stop; none: play on
        uint32_t seed = 0;          // the player's own random draws (delays, wrong taps)
        bool quitWhenDone = true;   // ask the application to quit after `boards`
    };

    struct Summary {
        int boards = 0;      // boards completed (the chest paid and the next board came)
        int strikes = 0;     // wrong or late taps that cracked the board
        int gameOvers = 0;   // third strikes
        int gold = 0;        // the player's gold now
        int64_t frames = 0;  // frames the player has ticked
        double seconds = 0;  // engine clock since the player started
    };

    // The player the launch options ask for (--autoplay, --boards), seeded from `seed`; null
    // without --autoplay.
    static std::unique_ptr<AutoPlayer> fromLaunchOptions(const rv::LaunchOptions& options, long seed);

    explicit AutoPlayer(const Options& options);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    const Summary& summary() const { return _summary; }
    // "autoplay: N boards, S strikes, G game overs, gold X, F frames, T s".
    std::string summaryLine() const;
    // The wanted number of boards has been completed.
    bool isDone() const { return _done; }
    // Called after each completed board's progress line with the number of boards so far.
    void setBoardListener(std::function<void(int boards)> listener) { _boardListener = std::move(listener); }

  private:
    // What the player last saw of a turn; a change means a new tap is due.
    struct TurnKey {
        const GameLevel* board = nullptr;
        int pathIndex = -1;
        int state = 0;
        int revealed = 0;
        int cracks = 0;
        bool operator==(const TurnKey&) const = default;
    };

    void tick();
    void account();
    bool pressButtonIfShown(rv::Node* root);
    void playTurn(GameLayer* game);
    RV_Tile* wrongTile(const GameLevel* board);
    // Where a finger lands on `tile`: inside its hit area and no other path tile's.
    std::optional<rv::Vec2> tapPoint(const GameLevel* board, const RV_Tile* tile) const;
    void touchDown(const rv::Vec2& point);
    void endTouch();
    double now() const;
    double uniform(double lo, double hi);
    void finish();

    Options _options;
    std::mt19937 _rng;
    Summary _summary;
    bool _done = false;
    bool _summaryPrinted = false;
    std::function<void(int)> _boardListener;

    double _startClock = 0;
    bool _touchIsDown = false;
    rv::Vec2 _touchPoint;
    // Buttons: the one waiting to be pressed, and when.
    const rv::MenuItemImage* _button = nullptr;
    double _buttonDueAt = 0;
    // The player's turn.
    TurnKey _turn;
    double _tapDueAt = 0;
    double _lastTapAt = -1;
    // Accounting.
    int _baseLevels = -1;
    const GameLevel* _countedBoard = nullptr;
    int _countedCracks = 0;
    bool _countedGameOver = false;
    double _idleSince = -1;
};
