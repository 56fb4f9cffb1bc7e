#include "AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CreditsScreen.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameOptions.h"
#include "GameTile.h"
#include "PausePanel.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Ahead of every node's update, so a tap begun in a frame is judged by the game's tick of the
// same frame, as input polled before the frame would be.
constexpr int kSchedulePriority = -1000;
// A person would not leave a screen without buttons untouched for long: credits, or anything
// the player does not know, get a tap in the middle after this long.
constexpr double kIdleTapSeconds = 12.0;

// The buttons the player presses, most urgent first; frame names or image files.
struct ButtonName {
    const char* name;
    bool isFrame;
};
constexpr ButtonName kButtons[] = {
    {"No_Up.png", true},          // the new-idol notice's close button
    {"replayButton.png", false},  // game over
    {"Start.png", true},          // main menu
    {"Arrow.png", true},          // back from the options
    {"home.png", false},          // back from the idol room
};

bool isShown(const rv::Node* node) {
    if (!node->isRunning()) return false;
    for (const rv::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void collectButtons(rv::Node* node, std::vector<rv::MenuItemImage*>& out) {
    if (auto* item = dynamic_cast<rv::MenuItemImage*>(node)) out.push_back(item);
    for (rv::Node* child : node->getChildren()) collectButtons(child, out);
}

// Which entry of kButtons `item` shows, or -1.
int buttonIndex(const rv::MenuItemImage* item) {
    const rv::Sprite* normal = item->getNormalImage();
    if (!normal) return -1;
    rv::SpriteFrameCache* frames = rv::SpriteFrameCache::getInstance();
    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        const ButtonName& b = kButtons[i];
        if (b.isFrame) {
            if (normal->getSpriteFrame() && frames->hasSpriteFrame(b.name) &&
                normal->getSpriteFrame() == frames->getSpriteFrameByName(b.name))
                return i;
        } else if (const rv::Texture2D* tex = normal->getTexture()) {
            if (tex->getPath() == b.name || endsWith(tex->getPath(), std::string("/") + b.name)) return i;
        }
    }
    return -1;
}

bool takesTouches(const rv::MenuItemImage* item) {
    if (!item->isEnabled() || !isShown(item)) return false;
    const auto* menu = dynamic_cast<const rv::Menu*>(item->getParent());
    return !menu || menu->isEnabled();
}

bool isNodeTile(const PATH_NODE* node, const RV_Tile* tile) {
    return node && (node->tile == tile || node->secondTile == tile);
}

}  // namespace

std::unique_ptr<AutoPlayer> AutoPlayer::fromLaunchOptions(const rv::LaunchOptions& options, long seed) {
    const GameOptions game = GameOptions::from(options);
    if (!game.autoplay) return nullptr;
    Options o;
    o.accuracy = game.autoplayAccuracy;
    o.boards = game.boards;
    o.seed = uint32_t(seed);
    return std::make_unique<AutoPlayer>(o);
}

AutoPlayer::AutoPlayer(const Options& options) : _options(options), _rng(options.seed) {
    _startClock = now();
    rv::Director::getInstance()->getScheduler()->scheduleUpdate(this, kSchedulePriority, false,
                                                                [this](float) { tick(); });
}

AutoPlayer::~AutoPlayer() {
    rv::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    finish();
}

std::string AutoPlayer::summaryLine() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "autoplay: %d boards, %d strikes, %d game overs, gold %d, %lld frames, %.1f s",
                  _summary.boards, _summary.strikes, _summary.gameOvers, _summary.gold,
                  static_cast<long long>(_summary.frames), _summary.seconds);
    return line;
}

void AutoPlayer::finish() {
    if (_summaryPrinted) return;
    _summaryPrinted = true;
    std::fprintf(stderr, "%s\n", summaryLine().c_str());
}

double AutoPlayer::now() const { return rv::Director::getInstance()->getTotalTime(); }

double AutoPlayer::uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(_rng);
}

void AutoPlayer::touchDown(const rv::Vec2& point) {
    _touchIsDown = true;
    _touchPoint = point;
    rv::Director::getInstance()->getEventDispatcher()->dispatchTouches(rv::EventTouch::EventCode::BEGAN,
                                                                       {{kTouchId, point}});
}

void AutoPlayer::endTouch() {
    _touchIsDown = false;
    // A touch cancelled meanwhile (the application went to the background) is unknown to the
    // input by now, which ignores this end.
    rv::Director::getInstance()->getEventDispatcher()->dispatchTouches(rv::EventTouch::EventCode::ENDED,
                                                                       {{kTouchId, _touchPoint}});
}

void AutoPlayer::tick() {
    ++_summary.frames;
    _summary.seconds = now() - _startClock;
    account();
    if (_done) return;
    if (_touchIsDown) {
        endTouch();
        return;
    }
    rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
    if (!scene || scene->isTransition()) {
        _button = nullptr;
        return;
    }
    GameLayer* game = nullptr;
    bool credits = false;
    for (rv::Node* child : scene->getChildren()) {
        if (!game) game = dynamic_cast<GameLayer*>(child);
        credits = credits || dynamic_cast<CreditsScreen*>(child) != nullptr;
    }
    // The player never pauses on purpose: a board paused by a stray touch is resumed at once,
    // before anything else can land on the panel's Home.
    if (game && game->isBoardPaused() && game->getPausePanel()) {
        if (const rv::MenuItemImage* resume = game->getPausePanel()->getResumeButton()) {
            const rv::Rect box = resume->getWorldRect();
            touchDown(rv::Vec2(box.getMidX(), box.getMidY()));
            return;
        }
    }
    if (pressButtonIfShown(scene)) return;
    if (game) {
        _idleSince = -1;
        playTurn(game);
        return;
    }
    // No button and no board: the logo page loading, or a screen left by a touch only (the
    // credits go back on any touch).
    if (_idleSince < 0) _idleSince = now();
    if (now() - _idleSince >= (credits ? 1.0 : kIdleTapSeconds)) {
        const rv::Vec2 origin = rv::Director::getInstance()->getVisibleOrigin();
        const rv::Size size = rv::Director::getInstance()->getVisibleSize();
        touchDown(rv::Vec2(origin.x + size.width / 2, origin.y + size.height / 2));
        _idleSince = -1;
    }
}

void AutoPlayer::account() {
    PlayerStats* stats = GameLayer::GetPlayerStats();
    _summary.gold = stats->numberOfCoinsCollected();
    // Until the logo page has read the save the count is the initial zero: taking it as the
    // start would count every board the save holds as played now.
    if (!stats->hasLoaded()) return;
    const int levels = stats->totalLevelsCompleted();
    if (_baseLevels < 0) _baseLevels = levels;
    // A foreground reloads the save, which the background before it wrote: the count never
    // goes back, but guard against it all the same.
    const int boards = std::max(0, levels - _baseLevels);
    while (_summary.boards < boards) {
        ++_summary.boards;
        std::fprintf(stderr, "autoplay: board %d done at %.1f s (level %d, %d strikes so far, gold %d)\n",
                     _summary.boards, _summary.seconds, stats->currentDifficultyLevel(), _summary.strikes,
                     _summary.gold);
        if (_boardListener) _boardListener(_summary.boards);
        if (_options.boards && _summary.boards >= *_options.boards && !_done) {
            _done = true;
            finish();
            if (_touchIsDown) endTouch();
            if (_options.quitWhenDone) {
                if (rv::Application* app = rv::Application::getInstance()) app->requestQuit();
            }
        }
    }

    rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
    const GameLevel* board = nullptr;
    if (scene && !scene->isTransition())
        for (rv::Node* child : scene->getChildren())
            if (auto* game = dynamic_cast<GameLayer*>(child)) board = game->getBoard();
    if (!board) return;
    if (board != _countedBoard) {
        _countedBoard = board;
        _countedCracks = board->getCrackLevel();
        _countedGameOver = board->isGameOver();
    }
    if (board->getCrackLevel() > _countedCracks) _summary.strikes += board->getCrackLevel() - _countedCracks;
    _countedCracks = board->getCrackLevel();
    if (board->isGameOver() && !_countedGameOver) ++_summary.gameOvers;
    _countedGameOver = board->isGameOver();
}

bool AutoPlayer::pressButtonIfShown(rv::Node* root) {
    std::vector<rv::MenuItemImage*> items;
    collectButtons(root, items);
    const rv::MenuItemImage* best = nullptr;
    int bestIndex = int(std::size(kButtons));
    for (const rv::MenuItemImage* item : items) {
        if (!takesTouches(item)) continue;
        const int i = buttonIndex(item);
        if (i >= 0 && i < bestIndex) {
            best = item;
            bestIndex = i;
        }
    }
    if (!best) {
        _button = nullptr;
        return false;
    }
    if (best != _button) {
        _button = best;
        _buttonDueAt = now() + uniform(0.4, 0.8);
        return true;
    }
    if (now() < _buttonDueAt) return true;
    const rv::Rect box = best->getWorldRect();
    touchDown(rv::Vec2(box.getMidX(), box.getMidY()));
    // Pressed: if it is still there after a while (the press missed), press again.
    _buttonDueAt = now() + 1.5;
    return true;
}

std::optional<rv::Vec2> AutoPlayer::tapPoint(const GameLevel* board, const RV_Tile* tile) const {
    const rv::Size size = tile->getContentSize();
    // The board's cell centre first (where a script's tap-cell lands), then the middle of the
    // tile's hit area.
    std::vector<rv::Vec2> candidates;
    if (tile->hasCell) candidates.push_back(board->cellWorldPosition(tile->cellCol, tile->cellRow));
    candidates.push_back(
        tile->convertToWorldSpace(rv::Vec2((25.f + size.width) / 2, (25.f + size.height) / 2)));
    for (const rv::Vec2& p : candidates) {
        if (!tile->hitTest(p)) continue;
        bool clear = true;
        for (const PATH_NODE& node : board->getPath()) {
            for (const RV_Tile* other : {node.tile, node.secondTile})
                if (other && other != tile && other->hitTest(p)) clear = false;
        }
        if (clear) return p;
    }
    return std::nullopt;
}

RV_Tile* AutoPlayer::wrongTile(const GameLevel* board) {
    const int index = board->getPathIndex();
    const auto& path = board->getPath();
    const PATH_NODE* current = index >= 0 && index < int(path.size()) ? &path[size_t(index)] : nullptr;
    std::vector<RV_Tile*> candidates;
    for (const PATH_NODE& node : path) {
        for (RV_Tile* t : {node.tile, node.secondTile})
            if (t && !t->pushedIn() && !isNodeTile(current, t)) candidates.push_back(t);
    }
    if (candidates.empty()) return nullptr;
    return candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(_rng)];
}

void AutoPlayer::playTurn(GameLayer* game) {
    GameLevel* board = game->getBoard();
    const int state = game->getGameState();
    const bool tapping = state == GameLayer::AWAIT_TAP || state == GameLayer::AWAIT_FIRST_OF_PAIR ||
                         state == GameLayer::AWAIT_SECOND_OF_PAIR;
    if (!board || !tapping || game->isInputLocked() || !GameLayer::GetPlayerStats()->isPlayerTurn()) {
        _turn = TurnKey{};
        return;
    }
    const TurnKey key{board, board->getPathIndex(), state, board->getRevealedSteps(), board->getCrackLevel()};
    if (!(key == _turn)) {
        _turn = key;
        _tapDueAt = state == GameLayer::AWAIT_SECOND_OF_PAIR && _lastTapAt >= 0
                        ? _lastTapAt + uniform(0.1, 0.3)
                        : now() + uniform(0.25, 0.45);
    }
    if (now() < _tapDueAt) return;

    // Coins first, but never between the two taps of a pair.
    if (state != GameLayer::AWAIT_SECOND_OF_PAIR) {
        for (RV_Tile* coin : board->getCoinPieces()) {
            if (!coin || !coin->hasCoin) continue;
            if (auto p = tapPoint(board, coin)) {
                touchDown(*p);
                _tapDueAt = now() + uniform(0.25, 0.45);
                return;
            }
        }
    }

    const auto& path = board->getPath();
    const int index = board->getPathIndex();
    if (index < 0 || index >= int(path.size())) return;
    const PATH_NODE& node = path[size_t(index)];
    RV_Tile* target = nullptr;
    for (RV_Tile* t : {node.tile, node.secondTile})
        if (!target && t && !t->pushedIn()) target = t;
    if (std::bernoulli_distribution(1.0 - _options.accuracy)(_rng)) {
        if (RV_Tile* wrong = wrongTile(board)) target = wrong;
    }
    if (!target) return;
    if (auto p = tapPoint(board, target)) {
        touchDown(*p);
        _lastTapAt = now();
    }
    // Whether or not the tap was judged yet, the next one waits its own delay.
    _tapDueAt = now() + uniform(0.25, 0.45);
}
