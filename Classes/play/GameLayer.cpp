#include "GameLayer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "BOT_NAMES.h"
#include "FocusRing.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "Idol.h"
#include "InfoWindow.h"
#include "LevelLoader.h"
#include "Pat.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "ShakeAction.h"
#include "TOP_NAMES.h"
#include "TutorialCoinClick.h"
#include "TutorialDoubleClick.h"
#include "TutorialSingleClick.h"
#include "Vibration.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/ScriptHost.h"
#include "engine/platform/StateDump.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "GameLayer";
constexpr const char* kNoBoardText =
    "No board can be laid here:\nthe level data holds\nnone for this level.\nThe pause button leads home.";

// The double node's first accepted tap, shared by every game layer.
int64_t firstTapTimeMs = 0;
// The vine frames of the next game layer: 0, 3, 2, 1, 0, ...
int vineIndex = 0;
// The layer whose dump writer and cell locator are registered. Through a transition the next
// layer enters before this one exits, so an exit only unregisters what it registered itself.
GameLayer* automationOwner = nullptr;

// The most milliseconds between the two taps of a double node: 750, or what the player chose.
int64_t pairWindowMs() { return GameLayer::GetPlayerStats()->settings().pairWindowMs(); }
constexpr int kListenerPriority = 1;


const char* stateName(int state) {
    switch (state) {
        case GameLayer::STARTING:
            return "STARTING";
        case GameLayer::AWAIT_TAP:
            return "AWAIT_TAP";
        case GameLayer::AWAIT_FIRST_OF_PAIR:
            return "AWAIT_FIRST_OF_PAIR";
        case GameLayer::AWAIT_SECOND_OF_PAIR:
            return "AWAIT_SECOND_OF_PAIR";
        case GameLayer::SHOWING_PATH:
            return "SHOWING_PATH";
        case GameLayer::BOARD_COMPLETE:
            return "BOARD_COMPLETE";
        case GameLayer::TUTORIAL_SINGLE:
            return "TUTORIAL_SINGLE";
        case GameLayer::TUTORIAL_DOUBLE:
            return "TUTORIAL_DOUBLE";
        case GameLayer::TUTORIAL_COIN:
            return "TUTORIAL_COIN";
        default:
            return "IDLE";
    }
}

rv::EventDispatcher* dispatcher() { return rv::Director::getInstance()->getEventDispatcher(); }

float centreX() {
    rv::Director* director = rv::Director::getInstance();
    return director->getVisibleSize().width / 2.f + director->getVisibleOrigin().x;
}

}  // namespace

// --- creation and scenery ------------------------------------------------------------------

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

const std::vector<std::string>& GameLayer::images() {
    static const std::vector<std::string> names = {
        "gameSheet.png", "pat_Anims.png", "pat_expressions.png", "vines.png", "ui_stuff.png", "idols.png",
        "tutorialHand.png", "RV_Particles.png", "pit.png", "Tile_Poof.png", "Rocks.png", "Rocks_BG.png",
        "Rocks_FG.png", FocusRing::kCornerImage,
    };
    return names;
}

rv::Scene* GameLayer::createScene() {
    GameLayer* layer = create();
    if (!layer) return nullptr;
    rv::Scene* scene = rv::Scene::create();
    scene->useImages(images());
    scene->addChild(layer, 0);
    return scene;
}

int GameLayer::nextVineIndex() { return vineIndex; }

bool GameLayer::init() {
    if (!rv::Layer::init()) return false;
    setTraceName("GameLayer");
    setUpScenery();
    return true;
}

void GameLayer::setUpScenery() {
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();
    const float cx = centreX();

    rv::Sprite* pit = rv::Sprite::create("pit.png");
    pit->setPosition(cx, visible.height / 2.f + origin.y);
    addChild(pit, 0);

    char name[32];
    std::snprintf(name, sizeof name, "vine_left_%1d.png", vineIndex);
    rv::Sprite* leftVine = rv::Sprite::createWithSpriteFrameName(name);
    leftVine->setAnchorPoint({0.f, 0.f});
    leftVine->setPosition((visible.width - 768.f) / 2.f, 0.f);
    addChild(leftVine, 8);

    std::snprintf(name, sizeof name, "vine_right_%1d.png", vineIndex);
    rv::Sprite* rightVine = rv::Sprite::createWithSpriteFrameName(name);
    rightVine->setAnchorPoint({1.f, 0.f});
    rightVine->setPosition(768.f, 0.f);  // the right vine stays on the design edge
    addChild(rightVine, 8);

    const rv::Rect pitBox = pit->getBoundingBox();
    const int bottomIndex = int(lrand48() % 5);
    const int topIndex = int(lrand48() % 5);

    rv::Sprite* bottom = rv::Sprite::createWithSpriteFrameName(BOT_NAMES::getNameFromInt(bottomIndex));
    const float bottomHeight = bottom->getBoundingBox().size.height;
    bottom->setPosition(cx, pitBox.getMinY() + bottomHeight * BOT_NAMES::getOffset(bottomIndex));
    addChild(bottom, 3);

    rv::Sprite* top = rv::Sprite::createWithSpriteFrameName(TOP_NAMES::getNameFromInt(topIndex));
    const float topHeight = top->getBoundingBox().size.height;
    top->setPosition(cx, pitBox.getMaxY() + topHeight * TOP_NAMES::getOffset(topIndex));
    addChild(top, 3);

    chestBox = rv::Sprite::createWithSpriteFrameName("Chest_Box.png");
    chestBox->setAnchorPoint({0.5f, 1.f});
    chestBox->setScale(0.6f);
    chestBox->setPosition(cx, 1015.f);
    addChild(chestBox, 5);

    chestLid = rv::Sprite::createWithSpriteFrameName("Chest_Lid.png");
    chestLid->setAnchorPoint({0.75f, 0.5f});
    chestLid->setScale(0.6f);
    chestLid->setPosition(cx + 34.f, 990.f);
    addChild(chestLid, 7);

    chestBug = rv::Sprite::createWithSpriteFrameName("Chest_Bug.png");
    chestBug->setAnchorPoint({0.5f, 0.f});
    chestBug->setScale(0.6f);
    chestBug->setPosition(cx, 950.f);
    addChild(chestBug, 8);

    vineIndex -= 1;
    if (vineIndex < 0) vineIndex = 3;
}

void GameLayer::onEnter() {
    rv::Layer::onEnter();

    FMODWrapper* audio = FMODWrapper::getInstance();
    crackEventId = audio->getEventID("event:/SFX/FOLEY/RV_SFX_Block_Crack_01");
    elephantEventId = audio->getEventID("event:/SFX/TREASURE/RV_SFX_Elephant_Idol_01");
    catEventId = audio->getEventID("event:/SFX/TREASURE/RV_SFX_Cat_Idol_01_alt2");
    audio->PlayGameMusic();

    loadEffects();
    registerAutomation();
}

void GameLayer::loadEffects() {
    rv::FileUtils* files = rv::FileUtils::getInstance();
    auto read = [files](const char* name) { return files->getValueMapFromFile(name); };
    rocksTopLeftBg = read("Rocks_TOP_Left_BG.plist");
    rocksTopLeftFg = read("Rocks_TOP_Left_FG.plist");
    rocksTopRightBg = read("Rocks_TOP_Right_BG.plist");
    rocksTopRightFg = read("Rocks_TOP_Right_FG.plist");
    rocksLeftBottomBg = read("Rocks_Left_Bottom_BG.plist");
    rocksLeftBottomFg = read("Rocks_Left_Bottom_FG.plist");
    rocksDustTop = read("Rocks_Dust_TOP.plist");
    rocksDustLeft = read("Rocks_Dust_LEFT.plist");

    // The particle images carry a 5-point margin; only the inner cell is the rock.
    auto cut = [](const char* image) -> rv::SpriteFrame* {
        rv::Texture2D* texture = rv::TextureCache::current()->addImage(image);
        if (!texture) return nullptr;
        return rv::SpriteFrame::create(texture, rv::Rect(5.f, 5.f, 57.f, 56.f), false, rv::Vec2::ZERO,
                                       rv::Size(57.f, 56.f));
    };
    rocksFrame = cut("Rocks.png");
    rocksBgFrame = cut("Rocks_BG.png");
    rocksFgFrame = cut("Rocks_FG.png");
}

void GameLayer::onEnterTransitionDidFinish() {
    rv::Layer::onEnterTransitionDidFinish();

    // Earlier scenes leave their listeners behind; a fresh board starts from a clean dispatcher.
    dispatcher()->removeAllEventListeners();
    createListeners();
    createPauseControls();
    createBoard();
    chooseFirstState();
    scheduleUpdate();

    GameLevel* level = board;
    pathCompleteListener = rv::EventListenerCustom::create("PATH_COMPLETE", [this, level](rv::EventCustom*) {
        if (level) handlePathComplete();
    });
    dispatcher()->addEventListenerWithFixedPriority(pathCompleteListener.get(), kListenerPriority);

    placeCharacterAndHud();
    placePedestalIdols();
    rearmElephant();

    rv::ParticleSystemQuad* dust = rv::ParticleSystemQuad::create("game_dust.plist");
    if (dust) {
        dust->setPosition(centreX(), 512.f);
        addChild(dust, 9);
    }
}

void GameLayer::createListeners() {
    using rv::EventCustom;
    using rv::EventListenerCustom;
    tileSelectedListener =
        EventListenerCustom::create("TILE_SELECTED", [this](EventCustom* e) { handleTileSelected(e); });
    replayListener = EventListenerCustom::create("REPLAY_PRESSED", [this](EventCustom*) { restartGame(); });
    homeListener = EventListenerCustom::create("HOME_PRESSED", [this](EventCustom*) { goToHomeScreen(); });
    newIdolGoListener = EventListenerCustom::create("NEW_IDOL_GO", [this](EventCustom*) {
        inputLocked = true;
        removeChildByTag(kNewIdolPopupTag);
        if (pat) pat->setVisible(true);
        PushGameOverMenu();
    });
    newIdolNlListener = EventListenerCustom::create("NEW_IDOL_NL", [this](EventCustom*) {
        inputLocked = true;
        TransitionToNextBoard(false);
    });
    gameOverListener = EventListenerCustom::create("GAME_OVER", [this](EventCustom*) { handleGameOver(); });
    eagleDoneListener =
        EventListenerCustom::create("EAGLE_IDOL_DONE", [this](EventCustom*) { inputLocked = false; });
    idolClickedListener =
        EventListenerCustom::create("IDOL_CLICKED", [this](EventCustom* e) { handleIdolClicked(e); });
    coinPiecesGrabbed = 0;
    coinPieceListener =
        EventListenerCustom::create("COIN_PIECE_GRABBED", [this](EventCustom* e) { handleCoinPiece(e); });
    tutorialOverListener =
        EventListenerCustom::create("TUT_OVER", [this](EventCustom*) { handleTutorialOver(); });

    rv::EventDispatcher* events = dispatcher();
    for (EventListenerCustom* listener :
         {homeListener.get(), replayListener.get(), gameOverListener.get(), tileSelectedListener.get(),
          coinPieceListener.get(), tutorialOverListener.get(), idolClickedListener.get(),
          eagleDoneListener.get(), newIdolNlListener.get(), newIdolGoListener.get()}) {
        events->addEventListenerWithFixedPriority(listener, kListenerPriority);
    }
}

void GameLayer::createBoard() {
    LevelLoader* loader = LevelLoader::Instance();
    PlayerStats* stats = GetPlayerStats();
    stats->UpdatedDiffLevel();
    board = loader->GetLevelByDifficulty(stats->currentDifficultyLevel());
    if (board) {
        addChild(board, 2);
    } else {
        rv::logE(kTag, "no board for difficulty level " + std::to_string(stats->currentDifficultyLevel()));
        // Said on the board as well: an empty temple with no word looks like a game that hangs.
        if (rv::Label* note = rv::Label::createWithTTF(kNoBoardText, "Adventure.ttf", 34, rv::Size::ZERO,
                                                       rv::TextHAlignment::CENTER)) {
            note->setTextColor(rv::Color4B(250, 230, 180, 255));
            note->setPosition(centreX(), 560.f);
            addChild(note, 12);
        }
    }
}

void GameLayer::chooseFirstState() {
    PlayerStats* stats = GetPlayerStats();
    const bool tutorials = stats->tutorialsActive();
    // A lesson needs a board to teach on.
    if (tutorials && stats->showSingleClickTutorial() && board) {
        setGameState(TUTORIAL_SINGLE);
    } else if (tutorials && stats->showDoubleClickTutorial() && board && board->hasDblClicks()) {
        setGameState(TUTORIAL_DOUBLE);
    } else if (tutorials && stats->showCoinClickTutorial() && board && board->hasCoins()) {
        setGameState(TUTORIAL_COIN);
    } else {
        setGameState(STARTING);
    }
}

void GameLayer::placeCharacterAndHud() {
    const float cx = centreX();
    pat = Pat::createWithSpriteFrameName("Idle_f00.png");
    if (pat) {
        pat->setPosition(cx, -65.f);
        pat->setState(PAT_IDLE);
        pat->initAnims();
        pat->enterTheTemple();
        addChild(pat, 9);
    }

    PlayerStats* stats = GetPlayerStats();
    infoWindow = InfoWindow::create();
    if (infoWindow) {
        infoWindow->setCoinValue(stats->numberOfCoinsCollected());
        infoWindow->updateLevelCounter(stats->levelsCompletedThisPlay());
        addChild(infoWindow, 9);
    }
}

void GameLayer::placePedestalIdols() {
    rv::Director* director = rv::Director::getInstance();
    const float s = director->getVisibleSize().width / 760.f * director->getContentScaleFactor();

    for (float x : {192.f * s, 576.f * s}) {
        rv::Sprite* pedestal = rv::Sprite::createWithSpriteFrameName("pedestal_tall.png");
        pedestal->setAnchorPoint({0.5f, 1.f});
        pedestal->setScale(0.5f);
        pedestal->setPosition(x, 86.f);
        addChild(pedestal, 7);
    }

    PlayerStats* stats = GetPlayerStats();
    if (stats->idols[PlayerStats::kBat].activeAtPlayStart) {
        if (rv::Sprite* bat = makePedestalIdol(PlayerStats::kBat)) {
            bat->setAnchorPoint({0.5f, 0.5f});
            bat->setPosition(586.f * s, 86.f);  // a little right of its pedestal's centre
            bat->setScale(0.4f);
            addChild(bat, 8, kBatIdolTag);
            // Claims touches that land on the Bat so nothing beneath reacts to them; the power
            // itself arrives as "IDOL_CLICKED".
            batTouchListener = rv::EventListenerTouchOneByOne::create();
            batTouchListener->setSwallowTouches(false);
            batTouchListener->onTouchBegan = [this](rv::Touch* t, rv::Event* e) {
                return handleBatClick(t, e);
            };
            dispatcher()->addEventListenerWithSceneGraphPriority(batTouchListener->clone(), bat);
        }
    }
    if (stats->idols[PlayerStats::kEagle].activeAtPlayStart) {
        if (rv::Sprite* eagle = makePedestalIdol(PlayerStats::kEagle)) {
            eagle->setAnchorPoint({0.5f, 0.5f});
            eagle->setPosition(192.f * s, 86.f);
            eagle->setScale(0.4f);
            addChild(eagle, 8, kEagleIdolTag);
        }
    }
}

void GameLayer::rearmElephant() {
    PlayerStats::IDOL& elephant = GetPlayerStats()->idols[PlayerStats::kElephant];
    elephant.active = elephant.activeAtPlayStart;
}

bool GameLayer::handleBatClick(rv::Touch*, rv::Event*) { return true; }

void GameLayer::onExit() {
    unregisterAutomation();
    dropPauseControls();
    rv::EventDispatcher* events = dispatcher();
    for (rv::EventListenerCustom* listener :
         {tileSelectedListener.get(), pathCompleteListener.get(), gameOverListener.get(),
          newIdolGoListener.get(), newIdolNlListener.get(), replayListener.get(), homeListener.get(),
          coinPieceListener.get(), tutorialOverListener.get(), idolClickedListener.get(),
          eagleDoneListener.get()}) {
        if (listener) events->removeEventListener(listener);
    }
    // The Bat's copy of batTouchListener belongs to the Bat and goes with it.
    rv::Layer::onExit();
    GetPlayerStats()->settleRecordedBoard();
    GetPlayerStats()->UpdatePlayerData();
}

void GameLayer::registerAutomation() {
    automationOwner = this;
    rv::StateDump::setGameWriter([this](rv::JsonWriter& json) {
        json.field("gameState", int(gameState));
        json.field("inputLocked", inputLocked);
        json.field("paused", isBoardPaused());
        json.key("stats");
        GetPlayerStats()->writeJson(json);
        json.key("board");
        if (board) {
            board->writeJson(json);
        } else {
            json.null();
        }
    });
    rv::ScriptHost::setCellLocator([this](int col, int row) -> std::optional<rv::Vec2> {
        if (!board || col < 0 || col >= GameLevel::kColumns || row < 0 || row >= GameLevel::kRows)
            return std::nullopt;
        return board->cellWorldPosition(col, row);
    });
}

void GameLayer::unregisterAutomation() {
    if (automationOwner != this) return;
    automationOwner = nullptr;
    // Outside the game scene the dump still carries the player stats, with no turn and no board.
    rv::StateDump::setGameWriter([](rv::JsonWriter& json) {
        json.nullField("gameState");
        json.field("inputLocked", false);
        json.key("stats");
        GetPlayerStats()->writeJson(json);
        json.nullField("board");
    });
    rv::ScriptHost::setCellLocator({});
}

// --- the turn state machine ---------------------------------------------------------------

void GameLayer::setGameState(int state) {
    if (state == gameState) return;
    gameState = state;
    rv::Trace::emit("state", std::to_string(state) + " " + stateName(state));
}

void GameLayer::update(float) {
    FMODWrapper::getInstance()->update();
    if (isBoardPaused()) return;
    switch (gameState) {
        case STARTING:
            tickStarting();
            break;
        case SHOWING_PATH:
            tickShowingPath();
            break;
        case AWAIT_TAP:
            tickAwaitTap();
            break;
        case AWAIT_FIRST_OF_PAIR:
            tickAwaitFirstOfPair();
            break;
        case AWAIT_SECOND_OF_PAIR:
            tickAwaitSecondOfPair();
            break;
        case TUTORIAL_SINGLE:
        case TUTORIAL_DOUBLE:
        case TUTORIAL_COIN:
            tickTutorial(gameState);
            break;
        default:
            break;
    }
}

void GameLayer::tickStarting() {
    if (!board) return;
    GameLevel* level = board;
    runAction(rv::Sequence::create(rv::DelayTime::create(3.0f),
                                   rv::CallFunc::create([level] { level->nextTileInPath(false); }), nullptr));
    setGameState(SHOWING_PATH);
}

void GameLayer::tickShowingPath() {
    if (!GetPlayerStats()->isPlayerTurn()) return;
    setGameState(isDblTapNode() ? AWAIT_FIRST_OF_PAIR : AWAIT_TAP);
    clickQueue.clear();
}

void GameLayer::tickAwaitTap() {
    if (clickQueue.empty()) return;
    RV_Tile* tile = clickQueue.front().tile;
    if (checkTile(tile)) {
        playTileSound(tile);
        nextTile();
    } else {
        CrackTheTiles();
    }
    clickQueue.clear();
    switchToAIPlayer();
}

void GameLayer::tickAwaitFirstOfPair() {
    if (clickQueue.empty()) return;
    const TileClick tap = clickQueue.front();
    if (checkTile(tap.tile)) {
        firstTapTimeMs = tap.timeMs;
        setGameState(AWAIT_SECOND_OF_PAIR);
        playTileSound(tap.tile);
    } else {
        CrackTheTiles();
    }
    // A second tap made in the same frame stays queued: it is the candidate for the other tile.
    clickQueue.pop_front();
    switchToAIPlayer();
}

void GameLayer::tickAwaitSecondOfPair() {
    // Taps queued in the frame of the accepted first tap may name a tile that is pressed by now,
    // the first tile itself above all: a pressed tile takes no touches, so they count for
    // nothing. Judged, the board would call the first tile right again and pass the pair with
    // one tile tapped twice.
    while (!clickQueue.empty() && clickQueue.front().tile->pushedIn()) clickQueue.pop_front();
    if (clickQueue.empty()) {
        if (std::llabs(firstTapTimeMs - boardTimeMs()) > pairWindowMs()) {
            CrackTheTiles();
            switchToAIPlayer();
        }
        return;
    }
    const TileClick tap = clickQueue.front();
    const bool right = checkTile(tap.tile);
    if (right && std::llabs(tap.timeMs - firstTapTimeMs) < pairWindowMs()) {
        playTileSound(tap.tile);
        nextTile();
    } else {
        CrackTheTiles();
    }
    clickQueue.clear();
    switchToAIPlayer();
}

void GameLayer::tickTutorial(int state) {
    PlayerStats* stats = GetPlayerStats();
    bool due = false;
    if (state == TUTORIAL_SINGLE && stats->showSingleClickTutorial()) {
        stats->showSingleClickTutorial(false);
        due = true;
    } else if (state == TUTORIAL_DOUBLE && stats->showDoubleClickTutorial()) {
        stats->showDoubleClickTutorial(false);
        due = true;
    } else if (state == TUTORIAL_COIN && stats->showCoinClickTutorial()) {
        stats->showCoinClickTutorial(false);
        // The coin lesson is the last one: the level data brings double nodes before coins.
        stats->tutorialsActive(false);
        due = true;
    }
    if (!due) return;
    if (rv::Node* tutorial = makeTutorial(state)) {
        addChild(tutorial, 18, kTutorialTag);
        return;
    }
    // Only the tutorial's "TUT_OVER" starts the path, so a tutorial that cannot be shown must
    // not leave the board waiting for ever.
    rv::logE(kTag, std::string("no tutorial for ") + stateName(state) + "; starting the path");
    setGameState(STARTING);
}

void GameLayer::playTileSound(RV_Tile* tile) {
    FMODWrapper::getInstance()->PlaySingleEvent(tile->appearEventId);
}

bool GameLayer::checkTile(RV_Tile* tile) { return board && board->checkTile(tile); }

void GameLayer::nextTile() {
    board->nextTileInPath(true);
    setGameState(isDblTapNode() ? AWAIT_FIRST_OF_PAIR : AWAIT_TAP);
}

bool GameLayer::isDblTapNode() { return board && board->isDblTapNode(); }

void GameLayer::switchToAIPlayer() {
    if (GetPlayerStats()->isPlayerTurn()) return;
    GameLevel* level = board;
    runAction(rv::Sequence::create(rv::DelayTime::create(0.5f),
                                   rv::CallFunc::create([level] { level->clearClickedTiles(); }),
                                   rv::DelayTime::create(0.6f),
                                   rv::CallFunc::create([level] { level->nextTileInPath(false); }), nullptr));
    setGameState(SHOWING_PATH);
}

void GameLayer::playNextTileInSequence() { board->showNextTile(); }

void GameLayer::playSequenceFromCurrentPlace() {
    board->playPathFromCurrent();
    inputLocked = true;
}

// --- events -------------------------------------------------------------------------------

void GameLayer::handleTileSelected(rv::EventCustom* event) {
    if (inputLocked || isBoardPaused()) return;
    auto* tile = static_cast<RV_Tile*>(event->getUserData());
    if (!tile) return;

    // The press lights the symbol half way and holds it; outside the player's turn the tap gets
    // the full glow, since it will be dropped anyway.
    const bool playerTurn = GetPlayerStats()->isPlayerTurn();
    std::vector<rv::SpriteFrame*> frames;
    for (const auto& glowFrame : tile->glowFrames) {
        if (frames.size() == (playerTurn ? 4u : 8u)) break;
        frames.push_back(glowFrame.get());
    }
    rv::Animation* press = rv::Animation::createWithSpriteFrames(frames, playerTurn ? 0.03f : 0.05f, 1);
    tile->runAction(rv::Animate::create(press));

    clickQueue.push_back({tile, boardTimeMs()});
}

void GameLayer::handlePathComplete() {
    inputLocked = true;
    setPlayOver(true);
    setGameState(BOARD_COMPLETE);
    recordCompletedBoard();
    GameLevel* level = board;
    runAction(rv::Sequence::create(rv::CallFunc::create([level] { level->RaiseUnusedTiles(); }),
                                   rv::DelayTime::create(1.0f), rv::CallFunc::create([this] { runPatRun(); }),
                                   rv::DelayTime::create(1.5f),
                                   rv::CallFunc::create([this] { openTreasure(); }), nullptr));
}

void GameLayer::handleGameOver() {
    inputLocked = true;
    setPlayOver(true);
    PlayerStats* stats = GetPlayerStats();
    // isNewIdolAvailable marks the idol notified, so it is asked first, as the popup rule reads.
    if (stats->isNewIdolAvailable() && !stats->idols[PlayerStats::kCat].active && !stats->newIdolWasShown()) {
        showNewIdolPopup(true);
        return;
    }
    PushGameOverMenu();
}

void GameLayer::handleIdolClicked(rv::EventCustom* event) {
    // Only the idols on this layer's pedestals have powers in play.
    void* data = event->getUserData();
    int id = -1;
    if (data && data == getChildByTag(kBatIdolTag)) id = PlayerStats::kBat;
    if (data && data == getChildByTag(kEagleIdolTag)) id = PlayerStats::kEagle;
    if (id < 0) return;
    auto* idol = static_cast<Idol*>(data);
    if (!idol->isActive() || !GetPlayerStats()->isPlayerTurn()) return;

    switchIdolOff(id);
    if (id == PlayerStats::kBat) {
        playNextTileInSequence();
    } else {
        playSequenceFromCurrentPlace();
    }
}

void GameLayer::handleCoinPiece(rv::EventCustom* event) {
    auto* coin = static_cast<RV_Tile*>(event->getUserData());
    coinPiecesGrabbed += 1;

    if (coin) {
        if (rv::ParticleSystemQuad* sparkle =
                ReducedMotion::calm(rv::ParticleSystemQuad::create("Treasure_Pickup.plist"))) {
            sparkle->setPosition(coin->getPosition());
            sparkle->setAutoRemoveOnFinish(true);
            addChild(sparkle, 18);
        }
    }
    FMODWrapper::getInstance()->createEventInstanceAndStart(
        "event:/SFX/FOLEY/RV_SFX_Coin_Appear_01_alt_Shorter");
    Vibration::buzz(Vibration::kCoinMs);

    PlayerStats* stats = GetPlayerStats();
    if ((board && board->CoinIsLast(coinPiecesGrabbed)) || stats->idols[PlayerStats::kPeacock].active) {
        stats->earnGold(stats->perfectTreasureValue());
        if (infoWindow) infoWindow->setCoinNum(stats->numberOfCoinsCollected());
    }
}

void GameLayer::handleTutorialOver() {
    setGameState(STARTING);
    removeChildByTag(kTutorialTag);
}

// --- strikes ------------------------------------------------------------------------------

void GameLayer::CrackTheTiles() {
    PlayerStats* stats = GetPlayerStats();
    stats->isPlayerTurn(!stats->isPlayerTurn());

    PlayerStats::IDOL& elephant = stats->idols[PlayerStats::kElephant];
    if (elephant.active) {
        // The Elephant takes the blow: no strike, no cracks; the replay starts where the player
        // failed because the board's index is left alone.
        board->ShakeThem();
        elephant.active = false;
        FMODWrapper::getInstance()->PlaySingleEvent(elephantEventId);
        return;
    }

    board->AddCrackLevel();
    board->DropTheCoins();
    board->ShakeThem();
    Vibration::buzz(Vibration::kStrikeMs);
    FMODWrapper::getInstance()->createEventInstanceAndStart("event:/SFX/FOLEY/RV_SFX_User_Strike_02");
    runAction(ShakeAction::actionWithDuration(1.0f, ReducedMotion::shake(5.0f), ReducedMotion::shake(5.0f)));
    if (pat) pat->panic();
    FMODWrapper::getInstance()->PlaySingleEvent(crackEventId);
    dropRocks();
}

void GameLayer::dropRocks() {
    struct RockFall {
        const rv::ValueMap* description;
        rv::SpriteFrame* frame;
        rv::Vec2 position;
        float rotation;
        int z;
    };
    rv::SpriteFrame* rock = rocksFrame.get();
    rv::SpriteFrame* bg = rocksBgFrame.get();
    rv::SpriteFrame* fg = rocksFgFrame.get();
    // Top edge, bottom edge (the top effects turned over), right edge, left edge; positions are
    // design points whatever the visible area.
    const RockFall falls[20] = {
        {&rocksTopLeftBg, bg, {120, 936}, 0, 1},      {&rocksTopLeftFg, fg, {120, 936}, 0, 1},
        {&rocksTopRightBg, bg, {612, 936}, 0, 1},     {&rocksTopRightFg, fg, {612, 936}, 0, 1},
        {&rocksDustTop, rock, {384, 936}, 0, 3},      {&rocksTopLeftBg, bg, {612, 88}, 180, 1},
        {&rocksTopLeftFg, fg, {612, 88}, 180, 1},     {&rocksTopRightBg, bg, {120, 88}, 180, 1},
        {&rocksTopRightFg, fg, {120, 88}, 180, 1},    {&rocksDustTop, rock, {384, 88}, 180, 3},
        {&rocksTopLeftBg, bg, {768, 236}, 180, 1},    {&rocksTopLeftFg, fg, {768, 236}, 180, 1},
        {&rocksLeftBottomBg, bg, {768, 770}, 180, 1}, {&rocksLeftBottomFg, fg, {768, 770}, 180, 1},
        {&rocksDustLeft, rock, {768, 512}, 180, 3},   {&rocksTopLeftBg, bg, {0, 770}, 0, 1},
        {&rocksTopLeftFg, fg, {0, 770}, 0, 1},        {&rocksLeftBottomBg, bg, {0, 236}, 0, 1},
        {&rocksLeftBottomFg, fg, {0, 236}, 0, 1},     {&rocksDustLeft, rock, {0, 512}, 0, 3},
    };
    for (const RockFall& fall : falls) {
        rv::ParticleSystemQuad* effect =
            ReducedMotion::calm(rv::ParticleSystemQuad::create(*fall.description));
        if (!effect) continue;
        if (fall.frame) effect->setSpriteFrame(fall.frame);
        effect->setPosition(fall.position);
        effect->setRotation(fall.rotation);
        effect->setAutoRemoveOnFinish(true);
        addChild(effect, fall.z);
    }
}

void GameLayer::runPatRun() {
    if (pat) pat->runToTreasure();
}

void GameLayer::pickupPat() {
    if (pat) pat->spin();
}

void GameLayer::PanicPat() {
    if (pat) pat->panic();
}

// --- idols and tutorials -------------------------------------------------------------------------

rv::Sprite* GameLayer::makePedestalIdol(int id) {
    Idol* idol = Idol::createWithId(id);
    if (!idol) return nullptr;
    idol->isAvailable(true);
    idol->isActive(true, false);
    return idol;
}

void GameLayer::switchIdolOff(int id) {
    if (auto* idol = static_cast<Idol*>(getChildByTag(id == PlayerStats::kBat ? kBatIdolTag : kEagleIdolTag))) {
        idol->isActive(false, true);
    }
}

rv::Node* GameLayer::makeTutorial(int state) {
    switch (state) {
        case TUTORIAL_SINGLE:
            return TutorialSingleClick::create();
        case TUTORIAL_DOUBLE:
            return TutorialDoubleClick::create();
        case TUTORIAL_COIN:
            return TutorialCoinClick::create();
        default:
            return nullptr;
    }
}
