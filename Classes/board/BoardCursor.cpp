/*
 * Turns key presses into moves of a ring over the board and into touches at the ring's cell. The
 * update method compares the ring's visibility with the input mode and switches ring and pulse on
 * a change; setEnabled and onKey call it directly so they need not wait for the next frame. The
 * cell in _col and _row is the shared state: step changes it, and the ring and the touches get
 * their position from it through the board. A held tap is tracked in _tapping, and moving,
 * disabling or leaving the scene ends it through endTap.
 */
#include "BoardCursor.h"

#include <cmath>
#include <limits>
#include <string>

#include "GameLevel.h"
#include "GameTile.h"
#include "HexGeometry.h"
#include "engine/actions/Actions.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKey.h"
#include "engine/scene/Sprite.h"

namespace {
// Lets update stop the pulse by itself, leaving other actions on this node running.
constexpr int kPulseTag = 72;
constexpr float kPulseSeconds = 0.6f;
constexpr uint8_t kPulseLow = 160;

rv::EventDispatcher* dispatcher() { return rv::Director::getInstance()->getEventDispatcher(); }

bool keysInUse() { return dispatcher()->getInputMode() == rv::EventDispatcher::InputMode::KEYS; }
}  // namespace

// The board is tested before initCursor runs, because initCursor reads the path through it.
BoardCursor* BoardCursor::create(GameLevel* board) {
    auto* cursor = new BoardCursor(board);
    if (!board || !cursor->initCursor()) {
        delete cursor;
        return nullptr;
    }
    cursor->autorelease();
    return cursor;
}

bool BoardCursor::initCursor() {
    if (!rv::Node::init()) return false;
    _ring = rv::Sprite::createWithSpriteFrameName(kRingFrame);
    if (!_ring) return false;
    // The stones' own scale (GameTile), so the ring hugs them on any screen width.
    _ring->setScale(currentHexScreen().visibleWidth / 760.f);
    _ring->setVisible(false);
    addChild(_ring);
    // The pulse fades this node, not the ring; without the cascade the ring would keep its full
    // opacity.
    setCascadeOpacityEnabled(true);

    // The first tile of the path: where the player starts every pass.
    const auto& path = _board->getPath();
    if (!path.empty() && path.front().tile && path.front().tile->hasCell) {
        _col = path.front().tile->cellCol;
        _row = path.front().tile->cellRow;
    } else {
        startOnFirstStone();
    }

    _listener = rv::EventListenerKey::create();
    _listener->onKeyPressed = [this](rv::EventKey* e) { onKey(e, true); };
    _listener->onKeyReleased = [this](rv::EventKey* e) { onKey(e, false); };
    return true;
}

// Scans row 0 first, each row from the left; with no stone at all the cursor stays at column 0,
// row 0.
void BoardCursor::startOnFirstStone() {
    for (int row = 0; row < GameLevel::kRows; ++row)
        for (int col = 0; col < GameLevel::kColumns; ++col)
            if (_board->hasStoneAt(col, row)) {
                _col = col;
                _row = row;
                return;
            }
}

void BoardCursor::onEnter() {
    rv::Node::onEnter();
    dispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
    scheduleUpdate();
}

// Undoes onEnter, and ends a held tap so the board is not left with a touch that never finishes.
void BoardCursor::onExit() {
    dispatcher()->removeEventListener(_listener.get());
    unscheduleUpdate();
    endTap();
    rv::Node::onExit();
}

bool BoardCursor::isShown() const { return _ring->isVisible(); }

void BoardCursor::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) endTap();
    update(0.f);
}

void BoardCursor::update(float) {
    const bool show = _enabled && keysInUse();
    // Acting only on a change keeps the pulse from restarting every frame.
    if (show == isShown()) return;
    if (!show) {
        _ring->setVisible(false);
        stopActionByTag(kPulseTag);
        return;
    }
    placeRing();
    _ring->setVisible(true);
    // A stopped pulse may have left the opacity anywhere from 160 to 255, so each showing starts
    // from full.
    setOpacity(255);
    rv::Action* pulse = rv::RepeatForever::create(rv::Sequence::create(
        rv::FadeTo::create(kPulseSeconds, kPulseLow), rv::FadeTo::create(kPulseSeconds, 255), nullptr));
    pulse->setTag(kPulseTag);
    runAction(pulse);
    traceCell();
}

void BoardCursor::placeRing() {
    _ring->setPosition(convertToNodeSpace(_board->cellWorldPosition(_col, _row)));
}

void BoardCursor::traceCell() const {
    rv::Trace::emit("cursor", std::to_string(_col) + " " + std::to_string(_row));
}

// Searches with copies of the cell, so a failed step leaves the cursor where it was. A non-zero dx
// wins over dy.
bool BoardCursor::step(int dx, int dy) {
    int col = _col, row = _row;
    bool found = false;
    if (dx != 0) {
        for (int c = _col + dx; c >= 0 && c < GameLevel::kColumns && !found; c += dx) {
            if (_board->hasStoneAt(c, _row)) {
                col = c;
                found = true;
            }
        }
    } else if (dy != 0) {
        // Rows count down the screen: up is the row before.
        const float atX = _board->cellWorldPosition(_col, _row).x;
        // From row 3 with dy = 1 the search looks at row 2, then at row 1 if row 2 has no stone.
        for (int r = _row - dy; r >= 0 && r < GameLevel::kRows && !found; r -= dy) {
            float best = std::numeric_limits<float>::max();
            for (int c = 0; c < GameLevel::kColumns; ++c) {
                if (!_board->hasStoneAt(c, r)) continue;
                // Ties go to the column on the left, so a step is the same every time.
                const float distance = std::fabs(_board->cellWorldPosition(c, r).x - atX);
                // A later column must be nearer by more than 0.01, so rounding between two equally
                // distant cells cannot change the choice.
                if (distance < best - 0.01f) {
                    best = distance;
                    col = c;
                    row = r;
                    found = true;
                }
            }
        }
    }
    if (!found) return false;
    _col = col;
    _row = row;
    placeRing();
    traceCell();
    return true;
}

void BoardCursor::endTap() {
    if (!_tapping) return;
    // Cleared before the dispatch, so a listener that leads back here, by disabling the cursor for
    // instance, sends no second end.
    _tapping = false;
    dispatcher()->dispatchTouches(rv::EventTouch::EventCode::ENDED,
                                  {{kKeyTouchId, _board->cellWorldPosition(_col, _row)}},
                                  rv::EventDispatcher::InputMode::KEYS);
}

void BoardCursor::onKey(rv::EventKey* event, bool pressed) {
    using Nav = rv::EventKey::Nav;
    const Nav nav = event->getNav();
    // These keys return before stopPropagation, so other listeners still get them.
    if (!_enabled || nav == Nav::NONE || nav == Nav::BACK || nav == Nav::MENU) return;
    event->stopPropagation();
    if (!pressed) {
        if (nav == Nav::ACTIVATE) endTap();
        return;
    }
    // Out of sight, the first key only brings the cursor back.
    update(0.f);
    if (event->isFirstOfKeys()) return;
    if (nav == Nav::ACTIVATE) {
        // A held key repeats; only its first press begins a touch.
        if (event->isRepeat() || _tapping) return;
        _tapping = true;
        dispatcher()->dispatchTouches(rv::EventTouch::EventCode::BEGAN,
                                      {{kKeyTouchId, _board->cellWorldPosition(_col, _row)}},
                                      rv::EventDispatcher::InputMode::KEYS);
        return;
    }
    // A tap held while the cursor moves ends where it began, as a finger lifted there would.
    endTap();
    step(event->stepX(), event->stepY());
}
