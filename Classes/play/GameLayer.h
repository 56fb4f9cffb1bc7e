#pragma once
// The play of one board. A new GameLayer is made for every board and placed alone in a fresh
// scene. It owns the board, the explorer, the counter window and the scenery, runs the turn
// state machine on its per-frame tick and reacts to the game's custom events.
//
// Whose turn it is lives in the player stats (isPlayerTurn); the board flips it, and so does a
// failed tap. The state machine only reads it.
//
// Taps arrive as "TILE_SELECTED" and are only queued there; the tick judges one path node per
// frame against the board. Tap times come from the engine clock, in whole milliseconds.
//
// Ownership: an autoreleased engine layer; the board, explorer, counter, chest and scenery are
// children (raw pointers below are non-owning views of children). Listeners are held by RefPtr so
// that removing them on exit is safe whatever the dispatcher did with them before.
#include <string>
#include <vector>

#include <cstdint>
#include <deque>
#include <optional>

#include "FMODWrapper.h"
#include "PlayerStats.h"
#include "engine/base/Color.h"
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

class GameLevel;
class InfoWindow;
class Pat;
class PausePanel;
class PlayerStats;
class RV_Tile;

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
    // Chest and game-over overlays (GameLayerTreasure.cpp, GameLayerGameOver.cpp).
    static constexpr int kWhiteScreenTag = 122;
    static constexpr int kLightBeamsTag = 123;
    static constexpr int kYellowOrbTag = 124;
    static constexpr int kCatIdolTag = 127;
    static constexpr int kGameOverVineTag = 130;
    static constexpr int kGameOverBackdropTag = 131;
    static constexpr int kCatPedestalTag = 132;
    static constexpr int kGameOverMenuTag = 133;
    // The pause button's menu and the pause panel (GameLayerPause.cpp).
    static constexpr int kPauseButtonTag = 134;
    static constexpr int kPausePanelTag = 135;
    // The play's totals on the game-over screen.
    static constexpr int kGameOverSummaryTag = 136;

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

    // Treasure chest, next board, game over and restart (GameLayerTreasure.cpp,
    // GameLayerGameOver.cpp).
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
    int32_t CoinsToAdd() const { return coinsToAdd; }
    static rv::Color3B GemColor(int index);
    rv::Sprite* getTreasure() const { return treasure; }
    bool isCatUsed() const { return catUsed; }

    int32_t getGameState() const { return gameState; }
    bool isInputLocked() const { return inputLocked; }
    GameLevel* getBoard() const { return board; }
    Pat* getPat() const { return pat; }
    InfoWindow* getInfoWindow() const { return infoWindow; }
    const std::deque<TileClick>& getClickQueue() const { return clickQueue; }
    int32_t getCoinPiecesGrabbed() const { return coinPiecesGrabbed; }

    // Pausing (GameLayerPause.cpp). While paused the board's clock stands still: no action,
    // schedule or touch of the layer's subtree runs, the tick judges nothing, and boardTimeMs()
    // does not advance. Pausing is refused before the board has entered and once the play on it
    // is over (path complete, game over); resuming continues on the frame the pause began.
    void pauseBoard();
    void resumeBoard();
    bool isBoardPaused() const { return pausePanel != nullptr; }
    bool canPause() const;
    PausePanel* getPausePanel() const { return pausePanel; }
    rv::MenuItemImage* getPauseButton() const { return pauseButton; }
    // Milliseconds of the engine clock without the time spent paused: what taps are stamped with
    // and what the pair window is measured on.
    int64_t boardTimeMs() const;

    // The vine frame index the next layer will use (steps 0, 3, 2, 1, 0, ...).
    static int nextVineIndex();

  private:
    GameLayer() = default;

    void setUpScenery();
    void loadEffects();
    void createListeners();
    void createBoard();
    void chooseFirstState();
    void placeCharacterAndHud();
    void placePedestalIdols();
    void rearmElephant();

    // The Bat (1) or the Eagle (4) for a pedestal: the idol, owned and switched on, or null.
    rv::Sprite* makePedestalIdol(int id);
    // A used idol: its power off for the rest of the board, with the idol's switch-off effect.
    void switchIdolOff(int id);
    // The tap tutorial of a TUTORIAL_* state, or null.
    rv::Node* makeTutorial(int state);

    void handleTileSelected(rv::EventCustom* event);
    void handlePathComplete();
    void handleGameOver();
    void handleIdolClicked(rv::EventCustom* event);
    void handleCoinPiece(rv::EventCustom* event);
    void handleTutorialOver();
    bool handleBatClick(rv::Touch* touch, rv::Event* event);

    void tickStarting();
    void tickShowingPath();
    void tickAwaitTap();
    void tickAwaitFirstOfPair();
    void tickAwaitSecondOfPair();
    void tickTutorial(int state);

    void playTileSound(RV_Tile* tile);
    void dropRocks();
    void registerAutomation();
    void unregisterAutomation();

    // Chest and game-over steps (GameLayerTreasure.cpp, GameLayerGameOver.cpp).
    // What the chest holds: the first draw r (mod 100), whether the Monkey waits in it, the
    // gem's colour and the gold it pays.
    struct ChestDraw {
        long r = 0;
        bool monkeyFound = false;
        int gemColour = 0;
        int32_t gold = 0;
    };
    ChestDraw drawTreasure();
    void creditTreasure(bool monkeyFound, bool blackCoin);
    void afterTreasure(bool monkeyFound);
    void startCatRescue();
    void runCatLight();
    void finishCatRescue();
    void addGameOverButtons();
    void addGameOverSummary();
    static void restoreIdolsFromPlayStart();

    void createPauseControls();
    void dropPauseControls();
    void setPlayOver(bool over);
    void freezeBoard();
    void thawBoard();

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
    std::deque<TileClick> clickQueue;
    int32_t gameState = STARTING;
    bool inputLocked = false;
    Pat* pat = nullptr;
    rv::Sprite* chestBox = nullptr;
    rv::Sprite* chestLid = nullptr;
    rv::Sprite* chestBug = nullptr;
    rv::Sprite* treasure = nullptr;
    InfoWindow* infoWindow = nullptr;
    int32_t coinPiecesGrabbed = 0;
    FMOD_GUID crackEventId{};
    FMOD_GUID elephantEventId{};
    FMOD_GUID catEventId{};
    int32_t coinsToAdd = 0;
    std::optional<ChestDraw> chestDraw;  // drawn at the path's completion, shown by openTreasure
    bool catUsed = false;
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
    bool automationRegistered = false;

    rv::MenuItemImage* pauseButton = nullptr;  // child of the menu tagged kPauseButtonTag
    PausePanel* pausePanel = nullptr;          // child while the board is paused
    rv::RefPtr<rv::EventListenerCustom> backListener;
    rv::RefPtr<rv::EventListenerKey> idolKeyListener;
    std::vector<rv::RefPtr<rv::Node>> frozenNodes;
    double pauseBeganAt = 0.0;   // engine seconds
    double pausedSeconds = 0.0;  // engine time spent paused on this layer
    bool playOver = false;
};
