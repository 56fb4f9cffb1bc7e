#pragma once
// The keys' cursor on a board: a gold ring over one cell, moved with the arrow keys, W A S D, the
// d-pad or the left stick, from cell to cell of the hex grid. LEFT / RIGHT go along the row to
// the next cell that has a stone, UP / DOWN to the nearest cell with a stone in the next row
// that has one; the cursor never stands on a hole (an empty cell, or a coin tile a strike has
// taken away), and stays put at the board's edge. ACTIVATE (Return, Space, the pad's south
// button) taps the cell under it exactly as a touch at the cell's centre does: the touch begins
// on the press and ends on the release, through the same dispatcher, so the same events, sounds,
// tap time and judging follow.
//
// It starts on the first tile of the path (the node the player must tap first). It shows while
// the input mode is KEYS and hides on the next touch or click; the first key after that only
// brings it back, where it was. Each time it appears or moves it traces "cursor COL ROW".
// Disabled (the play on the board is over) it hides and takes no keys.
//
// Keys come through a key listener at the cursor's scene-graph priority, so a dialog over the
// board (pause panel, game-over buttons, the new-idol notice) hears them first; BACK, MENU and
// keys without a meaning are left to others (the pause, the idols).
//
// Ownership: an autoreleased node, a child of its board; the ring is its child. The board
// outlives it. Main thread only.
#include "engine/base/Ref.h"
#include "engine/events/EventListenerKey.h"
#include "engine/scene/Node.h"

namespace rv {
class EventKey;
class Sprite;
}  // namespace rv
class GameLevel;

class BoardCursor : public rv::Node {
public:
    static constexpr const char* kRingFrame = "cursor_ring.png";
    // The touch a key's tap makes: an id no mouse, finger or script tap uses.
    static constexpr int kKeyTouchId = 2000;

    // Null when the ring cannot be made.
    static BoardCursor* create(GameLevel* board);

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    int getCol() const { return _col; }
    int getRow() const { return _row; }
    bool isShown() const;
    // Moves one step (dx along the row, dy up +1 / down -1) as the keys do; false when there is
    // nowhere to go that way.
    bool step(int dx, int dy);

    void onEnter() override;
    void onExit() override;
    // Shows or hides the ring with the input mode.
    void update(float dt) override;

private:
    explicit BoardCursor(GameLevel* board) : _board(board) {}
    bool initCursor();
    // A board without a path (never made by the level data) starts on its first stone.
    void startOnFirstStone();
    void onKey(rv::EventKey* event, bool pressed);
    void placeRing();
    void endTap();
    void traceCell() const;

    GameLevel* _board;            // the parent
    rv::Sprite* _ring = nullptr;  // child
    rv::RefPtr<rv::EventListenerKey> _listener;
    int _col = 0;
    int _row = 0;
    bool _enabled = true;
    bool _tapping = false;  // a key's touch has begun and not yet ended
};
