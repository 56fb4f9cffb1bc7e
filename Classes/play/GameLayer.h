#pragma once
// The play of one board. A new GameLayer is made for every board and placed alone in a fresh
// scene. It owns the board, the explorer, the counter window and the scenery, listens to the
// game's custom events, and takes the strikes and the idols' powers itself. The rest of its work
// is done by four parts it owns, each in a file pair of its own, behind the methods below:
//   TurnMachine    the turn state machine on the per-frame tick, the tap queue, the pair window
//   ChestSequence  the chest after a completed board
//   GameOverFlow   the game-over screen, the Cat's rescue, Replay and Home
//   PauseControl   pausing the board and the board clock
//
// Whose turn it is lives in the player stats (isPlayerTurn); the board passes it, and so does a
// failed tap. The state machine only reads it.
//
// Taps arrive as "TILE_SELECTED" and are only queued there; the tick judges one path node per
// frame against the board. Tap times come from the board clock, in whole milliseconds.
//
// Ownership: an autoreleased engine layer; the board, explorer, counter, chest and scenery are
// children (raw pointers below are non-owning views of children); the four parts are owned by
// value in unique_ptrs and live as long as the layer. Listeners are held by RefPtr so that
// removing them on exit is safe whatever the dispatcher did with them before.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "PlayerStats.h"
#include "SoundId.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKey.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace rv {
class MenuItemImage;
}

class ChestSequence;
class GameLevel;
class GameOverFlow;
class InfoWindow;
class Pat;
class PauseControl;
class PausePanel;
class PlayerStats;
class RV_Tile;
class StrikeMarks;
class TurnCue;
class TurnMachine;

class GameLayer : public rv::Layer {
  public:
    // Values of gameState. Every other value is idle for the state machine.
    enum GameState : int32_t {
        STARTING = 1,
        AWAIT_TAP = 2,
        AWAIT_FIRST_OF_PAIR = 3,
        AWAIT_SECOND_OF_PAIR = 4,
        SHOWING_PATH = 5,
        BOARD_COMPLETE = 8,
        TUTORIAL_SINGLE = 9,
        TUTORIAL_DOUBLE = 10,
        TUTORIAL_COIN = 11,
    };

    // Child tags on the layer.
    static constexpr int kBatIdolTag = 125;
    static constexpr int kEagleIdolTag = 126;
    static constexpr int kTutorialTag = 128;
    static constexpr int kNewIdolPopupTag = 129;
    // Chest and game-over overlays (ChestSequence, GameOverFlow).
    static constexpr int kWhiteScreenTag = 122;
    static constexpr int kLightBeamsTag = 123;
    static constexpr int kYellowOrbTag = 124;
    static constexpr int kCatIdolTag = 127;
    static constexpr int kGameOverVineTag = 130;
    static constexpr int kGameOverBackdropTag = 131;
    static constexpr int kCatPedestalTag = 132;
    static constexpr int kGameOverMenuTag = 133;
    // The pause button's menu and the pause panel (PauseControl).
    static constexpr int kPauseButtonTag = 134;
    static constexpr int kPausePanelTag = 135;
    // The play's totals on the game-over screen.
    static constexpr int kGameOverSummaryTag = 136;
    // The glint on a pedestal idol (a child of the idol), shown while its power can be used.
    static constexpr int kIdolGlintTag = 137;

    // A tap waiting to be judged.
    struct TileClick {
        RV_Tile* tile = nullptr;  // non-owning: the tile lives on the board's sheet
        int64_t timeMs = 0;       // engine clock when "TILE_SELECTED" was handled
    };

    // The one player-state object, made on first use, alive until the process ends.
    static PlayerStats* GetPlayerStats() { return PlayerStatsAccess::GetPlayerStats(); }

    // Null when the engine layer cannot be set up.
    static GameLayer* create();
    // A new scene holding a new game layer at z-order 0 (null when the layer cannot be made).
    static rv::Scene* createScene();
    // The images this screen draws, decoded ahead while the screen before it is still showing.
    static const std::vector<std::string>& images();

    ~GameLayer() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // The per-frame tick; the elapsed time is not used.
    void update(float dt) override;

    bool checkTile(RV_Tile* tile);
    void nextTile();
    bool isDblTapNode();
    void switchToAIPlayer();
    void CrackTheTiles();
    void playNextTileInSequence();
    void playSequenceFromCurrentPlace();
    void setGameState(int state);
    void runPatRun();
    void pickupPat();
    void PanicPat();

    // Treasure chest (ChestSequence), next board, game over and restart (GameOverFlow).
    // The moment the path is complete: draws what the chest holds and has the save record the
    // board and that gold at once (PlayerStats::recordCompletedBoard); openTreasure shows it.
    void recordCompletedBoard();
    void openTreasure();
    // The new-idol notice over the scene (at game over, or after a completed board).
    void showNewIdolPopup(bool atGameOver);
    void PushGameOverMenu();
    void TransitionToNextBoard(bool restart);
    void resetLevel();
    void restartGame();
    void goToHomeScreen();
    void replayCallback(rv::Ref* sender);
    void mainMenuCallback(rv::Ref* sender);
    void setLidSequence();
    void playTreasureParticle();
    void LidNoVis();
    void setTreasureSequence();
    void SetTreasureZ(int z);
    int32_t CoinsToAdd() const;
    static rv::Color3B GemColor(int index);
    rv::Sprite* getTreasure() const;
    bool isCatUsed() const;

    int32_t getGameState() const;
    bool isInputLocked() const;
    GameLevel* getBoard() const { return board; }
    Pat* getPat() const { return pat; }
    InfoWindow* getInfoWindow() const { return infoWindow; }
    // Whose turn it is, under the chest, and the strikes left, under the board counter; both
    // ride on the counter window. Null when their art is missing.
    TurnCue* getTurnCue() const { return turnCue; }
    StrikeMarks* getStrikeMarks() const { return strikeMarks; }
    const std::deque<TileClick>& getClickQueue() const;
    int32_t getCoinPiecesGrabbed() const { return coinPiecesGrabbed; }

    // Pausing (PauseControl). While paused the board's clock stands still: no action, schedule
    // or touch of the layer's subtree runs, the tick judges nothing, and boardTimeMs() does not
    // advance. Pausing is refused before the board has entered and once the play on it is over
    // (path complete, game over); resuming continues on the frame the pause began.
    void pauseBoard();
    void resumeBoard();
    bool isBoardPaused() const;
    bool canPause() const;
    PausePanel* getPausePanel() const;
    rv::MenuItemImage* getPauseButton() const;
    // Milliseconds of the engine clock without the time spent paused: what taps are stamped with
    // and what the pair window is measured on.
    int64_t boardTimeMs() const;

    // The vine frame index the next layer will use (steps 0, 3, 2, 1, 0, ...).
    static int nextVineIndex();

  private:
    // The parts work on the layer's children and on one another through it.
    friend class TurnMachine;
    friend class ChestSequence;
    friend class GameOverFlow;
    friend class PauseControl;

    GameLayer();

    void setUpScenery();
    void loadEffects();
    void createListeners();
    void createBoard();
    void placeCharacterAndHud();
    void placeTurnCueAndStrikeMarks();
    // The world box of every cell of the board that holds a tile.
    std::vector<rv::Rect> boardCellBoxes() const;
    // The strike marks told what the board and the Elephant's record say now.
    void showStrikesLeft();
    void placePedestalIdols();
    void listenForIdolKeys();
    void rearmElephant();

    // The Bat (1) or the Eagle (4) for a pedestal: the idol, owned and switched on, or null.
    rv::Sprite* makePedestalIdol(int id);
    // A used idol: its power off for the rest of the board, with the idol's switch-off effect.
    void switchIdolOff(int id);
    // The pedestal idol's slow glint, made once; shown while the idol's power can be used: it is
    // on, it is the player's turn, and the play on the board is not over.
    void addIdolGlint(rv::Sprite* idol);
    void showIdolGlints();

    void handlePathComplete();
    void handleGameOver();
    void handleIdolClicked(rv::EventCustom* event);
    void handleCoinPiece(rv::EventCustom* event);
    bool handleBatClick(rv::Touch* touch, rv::Event* event);

    void dropRocks();
    void registerAutomation();
    void unregisterAutomation();

    rv::RefPtr<rv::EventListenerCustom> tileSelectedListener;
    rv::RefPtr<rv::EventListenerCustom> pathCompleteListener;
    rv::RefPtr<rv::EventListenerCustom> gameOverListener;
    rv::RefPtr<rv::EventListenerCustom> newIdolGoListener;
    rv::RefPtr<rv::EventListenerCustom> newIdolNlListener;
    rv::RefPtr<rv::EventListenerCustom> replayListener;
    rv::RefPtr<rv::EventListenerCustom> homeListener;
    rv::RefPtr<rv::EventListenerCustom> coinPieceListener;
    rv::RefPtr<rv::EventListenerTouchOneByOne> batTouchListener;
    rv::RefPtr<rv::EventListenerCustom> tutorialOverListener;
    rv::RefPtr<rv::EventListenerCustom> idolClickedListener;
    rv::RefPtr<rv::EventListenerCustom> eagleDoneListener;
    rv::RefPtr<rv::EventListenerKey> idolKeyListener;  // B / E and the pad's x / y
    // The turn state machine: gameState, inputLocked and the clickQueue of taps.
    std::unique_ptr<TurnMachine> turns;
    Pat* pat = nullptr;
    rv::Sprite* chestBox = nullptr;
    rv::Sprite* chestLid = nullptr;
    rv::Sprite* chestBug = nullptr;
    // The chest: what it drew, the treasure and coinsToAdd.
    std::unique_ptr<ChestSequence> chest;
    InfoWindow* infoWindow = nullptr;
    TurnCue* turnCue = nullptr;
    StrikeMarks* strikeMarks = nullptr;
    int32_t coinPiecesGrabbed = 0;
    SoundId crackEventId;
    SoundId elephantEventId;
    SoundId catEventId;
    // Game over: catUsed.
    std::unique_ptr<GameOverFlow> gameOver;
    rv::ValueMap rocksTopLeftBg;
    rv::ValueMap rocksTopLeftFg;
    rv::ValueMap rocksTopRightBg;
    rv::ValueMap rocksTopRightFg;
    rv::ValueMap rocksLeftBottomBg;
    rv::ValueMap rocksLeftBottomFg;
    rv::ValueMap rocksDustTop;
    rv::ValueMap rocksDustLeft;
    rv::RefPtr<rv::SpriteFrame> rocksFrame;
    rv::RefPtr<rv::SpriteFrame> rocksBgFrame;
    rv::RefPtr<rv::SpriteFrame> rocksFgFrame;
    GameLevel* board = nullptr;
    std::unique_ptr<PauseControl> pause;
};
