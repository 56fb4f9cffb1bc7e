/*
 * Runs one board from its scenery to the hand-over to the next scene; each board gets a fresh
 * layer, and what lasts between boards lives in PlayerStats. The layer is built in stages: scenery
 * in init, sounds and effects in onEnter, and the listeners, board, character and counters once
 * the entry transition has finished. From then on update drives the TurnMachine each frame, while
 * custom events bring in taps, idol powers, the completed path and game over. The chest, game over
 * and pause are handed to helper objects that the layer owns. onExit withdraws the listeners and
 * saves the play.
 */
#include "GameLayer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "BOT_NAMES.h"
#include "ChestSequence.h"
#include "CustomEvents.h"
#include "FMODWrapper.h"
#include "FocusRing.h"
#include "GameLevel.h"
#include "GameOverFlow.h"
#include "GameTile.h"
#include "HudSpot.h"
#include "Idol.h"
#include "InfoWindow.h"
#include "LevelLoader.h"
#include "Pat.h"
#include "PauseControl.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "ShakeAction.h"
#include "StrikeMarks.h"
#include "TOP_NAMES.h"
#include "TurnCue.h"
#include "TurnMachine.h"
#include "TutorialIdolPurchase.h"
#include "Vibration.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKey.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/ScriptHost.h"
#include "engine/platform/StateDump.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/TransitionSlideInT.h"

namespace {

constexpr const char* kTag = "GameLayer";
// Shown by createBoard when the loader returns no board.
constexpr const char* kNoBoardText =
    "No board can be laid here:\nthe level data holds\nnone for this level.\nThe pause button leads home.";

// The vine frames of the next game layer: 0, 3, 2, 1, 0, ...
int vineIndex = 0;
// The layer whose dump writer and cell locator are registered. Through a transition the next
// layer enters before this one exits, so an exit only unregisters what it registered itself.
GameLayer* automationOwner = nullptr;

constexpr int kListenerPriority = 1;
// Both layers are alive during this slide, which is why TransitionToNextBoard silences the old
// board before starting it.
constexpr float kSlideSeconds = 1.2f;
// The turn cue would hang in the gap between the chest and the board's top row; where the board
// has a tile there it takes the nearest free spot in the band over the board's top instead. The
// strike marks sit on the foot of the board counter's note (its paper ends near 906, its right
// edge 16 in from the screen's), right-aligned under its flag and clear of its number.
constexpr float kTurnCueY = 862.f;
// The band is 904 - 806 = 98 points high, and with the margin on both sides it is 752 wide on a
// 768-point screen.
constexpr float kTurnCueBandBottom = 806.f, kTurnCueBandTop = 904.f;
constexpr float kTurnCueMargin = 8.f;
// Tried in this order and the first that fits is kept, so they must run from largest to smallest.
constexpr float kTurnCueScales[] = {1.f, 0.85f, 0.7f};
constexpr float kStrikeMarksY = 912.f;
// On a 768-point screen with its origin at 0 the marks are placed at x = 768 - 40 = 728.
constexpr float kStrikeMarksRightInset = 40.f;
// A pedestal idol's glint: a gold twinkle that comes up at the idol's shoulder every few
// seconds, slow enough to read as a hint and not as an alarm.
constexpr float kGlintPause = 2.2f, kGlintRise = 0.45f, kGlintFall = 0.55f;
// The pedestal idols are themselves scaled by 0.4, so the glint peaks at 1.9 * 0.4 = 0.76 of its
// frame's size on the layer.
constexpr float kGlintScale = 1.9f;  // in the idol's space: about 50 points on screen
constexpr int kCounterWindowZ = 9;
constexpr int kOnCounterWindowZ = 12;  // above the notes and their numbers

rv::EventDispatcher* dispatcher() { return rv::Director::getInstance()->getEventDispatcher(); }

float centreX() {
    rv::Director* director = rv::Director::getInstance();
    return director->getVisibleSize().width / 2.f + director->getVisibleOrigin().x;
}

}  // namespace

// --- creation and scenery ------------------------------------------------------------------

GameLayer::GameLayer()
    : turns(std::make_unique<TurnMachine>(*this)),
      chest(std::make_unique<ChestSequence>(*this)),
      gameOver(std::make_unique<GameOverFlow>(*this)),
      pause(std::make_unique<PauseControl>(*this)) {}

// Defined here because destroying the unique_ptr members needs the complete helper types, which
// this file includes.
GameLayer::~GameLayer() = default;

// Returns null when init fails, after giving up the half-built layer. On success the layer is
// autoreleased, so the caller has to add it to a parent or retain it to keep it.
GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The list is built on the first call and shared by later scenes; createScene passes it to each
// scene's useImages.
const std::vector<std::string>& GameLayer::images() {
    static const std::vector<std::string> names = {
        "gameSheet.png", "pat_Anims.png", "pat_expressions.png", "vines.png", "ui_stuff.png", "idols.png",
        "tutorialHand.png", "RV_Particles.png", "pit.png", "Tile_Poof.png", "Rocks.png", "Rocks_BG.png",
        "Rocks_FG.png", FocusRing::kCornerImage,
        // The pause panel's heading and the game-over totals.
        "rv_font.png",
    };
    return names;
}

// Returns null if the layer could not be created, and TransitionToNextBoard tests for that. Only
// the scenery exists in the returned scene; the board comes after the transition.
rv::Scene* GameLayer::createScene() {
    GameLayer* layer = create();
    if (!layer) return nullptr;
    rv::Scene* scene = rv::Scene::create();
    scene->useImages(images());
    scene->addChild(layer, 0);
    return scene;
}

// Already stepped on by the last layer built: after the first layer, which uses frame 0, this
// gives 3.
int GameLayer::nextVineIndex() { return vineIndex; }

// Reads no play progress, so TransitionToNextBoard may build the next scene before it counts the
// finished board.
bool GameLayer::init() {
    if (!rv::Layer::init()) return false;
    setTraceName("GameLayer");
    setUpScenery();
    return true;
}

// The z orders leave gaps for what comes later: pit 0, board 2, platforms 3, chest box 5, treasure
// 6, lid 7, bug and vines 8. The two platform draws share lrand48 with the chest, so adding or
// removing one here changes later treasure under a fixed seed.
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
    // Half of whatever the visible width has beyond 768: 0 at 768, 128 at 1024.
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
    // The offset moves the sprite by a share of its own height. With the pit's edge at 100 and a
    // height of 60, row 0 (-0.5) puts it at 70 and row 2 (-0.01) at 99.4.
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
    // The anchor right of the middle is the point the lid turns about, so the 30 degree turn in
    // setLidSequence swings it there like a hinge.
    chestLid->setAnchorPoint({0.75f, 0.5f});
    chestLid->setScale(0.6f);
    chestLid->setPosition(cx + 34.f, 990.f);
    addChild(chestLid, 7);

    chestBug = rv::Sprite::createWithSpriteFrameName("Chest_Bug.png");
    chestBug->setAnchorPoint({0.5f, 0.f});
    chestBug->setScale(0.6f);
    chestBug->setPosition(cx, 950.f);
    addChild(chestBug, 8);

    // Stepped only after both vines have used the index, so left and right match. Going below 0
    // wraps to 3, which keeps the frame names within 0..3.
    vineIndex -= 1;
    if (vineIndex < 0) vineIndex = 3;
}

// In a board change this runs while the old layer is still on screen. Anything put on the event
// dispatcher here would be lost to the wipe in onEnterTransitionDidFinish, so listeners wait until
// then.
void GameLayer::onEnter() {
    rv::Layer::onEnter();

    FMODWrapper* audio = FMODWrapper::getInstance();
    crackEventId = audio->getEventID(SoundEvent::BlockCrack);
    elephantEventId = audio->getEventID(SoundEvent::ElephantIdol);
    catEventId = audio->getEventID(SoundEvent::CatIdol);
    audio->PlayGameMusic();

    loadEffects();
    registerAutomation();
}

// The descriptions are read once per layer and kept as members, so a strike can start its twenty
// effects from memory instead of reading files in the middle of play.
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
        // A missing image yields a null frame; dropRocks then leaves the effect with the image it
        // was created with.
        rv::Texture2D* texture = rv::TextureCache::current()->addImage(image);
        if (!texture) return nullptr;
        return rv::SpriteFrame::create(texture, rv::Rect(5.f, 5.f, 57.f, 56.f), false, rv::Vec2::ZERO,
                                       rv::Size(57.f, 56.f));
    };
    rocksFrame = cut("Rocks.png");
    rocksBgFrame = cut("Rocks_BG.png");
    rocksFgFrame = cut("Rocks_FG.png");
}

// The order matters. The listeners and pause controls follow the wipe of the dispatcher, the board
// precedes the first turn state, and the HUD comes after the board because the turn cue is placed
// around its cells.
void GameLayer::onEnterTransitionDidFinish() {
    rv::Layer::onEnterTransitionDidFinish();

    // Earlier scenes leave their listeners behind; a fresh board starts from a clean dispatcher.
    dispatcher()->removeAllEventListeners();
    createListeners();
    pause->createControls();
    createBoard();
    // A play's first board: nothing cleared or earned yet, and the best as it stands to beat.
    PlayerStats* stats = GetPlayerStats();
    // Both counts have to be zero. A first board entered again with gold already earned still has
    // 0 boards, but it is not the start of a play.
    if (stats->levelsCompletedThisPlay() == 0 && stats->goldEarnedThisPlay() == 0)
        stats->bestRun().playBegins();
    turns->chooseFirstState();
    scheduleUpdate();

    GameLevel* level = board;
    // Kept apart from createListeners because it needs the board. With no board the listener
    // exists but ignores the event.
    pathCompleteListener =
        rv::EventListenerCustom::create(CustomEvents::kPathComplete, [this, level](rv::EventCustom*) {
            if (level) handlePathComplete();
        });
    dispatcher()->addEventListenerWithFixedPriority(pathCompleteListener.get(), kListenerPriority);

    placeCharacterAndHud();
    placePedestalIdols();
    listenForIdolKeys();
    // Has to come before showStrikesLeft, which compares the Elephant's two flags: one spent on
    // the last board would otherwise be shown as used on this one.
    rearmElephant();
    showStrikesLeft();

    rv::ParticleSystemQuad* dust = rv::ParticleSystemQuad::create("game_dust.plist");
    if (dust) {
        dust->setPosition(centreX(), 512.f);
        addChild(dust, 9);
    }
}

// Each lambda captures this layer, so each listener added here has to be taken off in onExit. The
// members keep the listeners, and the dispatcher is given plain pointers to them.
void GameLayer::createListeners() {
    using rv::EventCustom;
    using rv::EventListenerCustom;
    // The tap is only queued here; the TurnMachine judges it. The user data is cast without a
    // check, so whoever sends this event must pass an RV_Tile.
    tileSelectedListener = EventListenerCustom::create(CustomEvents::kTileSelected, [this](EventCustom* e) {
        turns->queueTap(static_cast<RV_Tile*>(e->getUserData()));
    });
    replayListener =
        EventListenerCustom::create(CustomEvents::kReplayPressed, [this](EventCustom*) { restartGame(); });
    homeListener =
        EventListenerCustom::create(CustomEvents::kHomePressed, [this](EventCustom*) { goToHomeScreen(); });
    // Undoes showNewIdolPopup(true): the notice goes, the explorer hidden behind it is shown
    // again, and the menu that was held back opens.
    newIdolGoListener = EventListenerCustom::create(CustomEvents::kNewIdolGameOver, [this](EventCustom*) {
        turns->lockInput(true);
        removeChildByTag(kNewIdolPopupTag);
        if (pat) pat->setVisible(true);
        PushGameOverMenu();
    });
    // The notice is not removed here, as it leaves with the layer when the scene is replaced.
    newIdolNlListener = EventListenerCustom::create(CustomEvents::kNewIdolNextLevel, [this](EventCustom*) {
        turns->lockInput(true);
        TransitionToNextBoard(false);
    });
    gameOverListener =
        EventListenerCustom::create(CustomEvents::kGameOver, [this](EventCustom*) { handleGameOver(); });
    // The counterpart of playSequenceFromCurrentPlace, which locked input and marked the cue as
    // replaying.
    eagleDoneListener = EventListenerCustom::create(CustomEvents::kEagleIdolDone, [this](EventCustom*) {
        turns->lockInput(false);
        if (turnCue) turnCue->setReplaying(false);
    });
    idolClickedListener = EventListenerCustom::create(CustomEvents::kIdolClicked,
                                                      [this](EventCustom* e) { handleIdolClicked(e); });
    // Counts the pieces of this board only; handleCoinPiece compares it with the board's own
    // number.
    coinPiecesGrabbed = 0;
    coinPieceListener = EventListenerCustom::create(CustomEvents::kCoinPieceGrabbed,
                                                    [this](EventCustom* e) { handleCoinPiece(e); });
    tutorialOverListener = EventListenerCustom::create(CustomEvents::kTutorialOver,
                                                       [this](EventCustom*) { turns->tutorialOver(); });

    rv::EventDispatcher* events = dispatcher();
    // A listener added to this list belongs in the one in onExit too.
    for (EventListenerCustom* listener :
         {homeListener.get(), replayListener.get(), gameOverListener.get(), tileSelectedListener.get(),
          coinPieceListener.get(), tutorialOverListener.get(), idolClickedListener.get(),
          eagleDoneListener.get(), newIdolNlListener.get(), newIdolGoListener.get()}) {
        events->addEventListenerWithFixedPriority(listener, kListenerPriority);
    }
}

// Leaves board null when the loader has nothing for the level. The path listener, the state dump,
// the cell locator and the strike marks each allow for that.
void GameLayer::createBoard() {
    LevelLoader* loader = LevelLoader::Instance();
    PlayerStats* stats = GetPlayerStats();
    stats->UpdatedDiffLevel();
    board = loader->GetLevelByDifficulty(stats->currentDifficultyLevel());
    if (board) {
        // At z 2 the board lies over the pit and under the platforms.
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

void GameLayer::placeCharacterAndHud() {
    const float cx = centreX();
    pat = Pat::createWithSpriteFrameName("Idle_f00.png");
    if (pat) {
        // Below the bottom of the screen, so that enterTheTemple can bring him in from out of
        // sight.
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
        addChild(infoWindow, kCounterWindowZ);
    }
    placeTurnCueAndStrikeMarks();
}

// The strike marks go first because their box joins the taken areas and the cue has to keep clear
// of them as well as of the tiles. Without a counter window both are hung on the layer itself, at
// a lower z.
void GameLayer::placeTurnCueAndStrikeMarks() {
    // On the counter window, so that they slide in with the counters.
    rv::Node* strip = infoWindow ? static_cast<rv::Node*>(infoWindow) : this;
    const int z = infoWindow ? kOnCounterWindowZ : kCounterWindowZ;
    rv::Director* director = rv::Director::getInstance();
    const float width = director->getVisibleSize().width;
    const float left = director->getVisibleOrigin().x;
    std::vector<rv::Rect> taken = boardCellBoxes();
    strikeMarks = StrikeMarks::create();
    if (strikeMarks) {
        strikeMarks->setPosition(left + width - kStrikeMarksRightInset, kStrikeMarksY);
        strip->addChild(strikeMarks, z);
        taken.push_back(strikeMarks->getRowBox());
    }
    turnCue = TurnCue::create();
    if (turnCue) {
        const rv::Vec2 preferred(centreX(), kTurnCueY);
        const rv::Rect band(left + kTurnCueMargin, kTurnCueBandBottom, width - 2.f * kTurnCueMargin,
                            kTurnCueBandTop - kTurnCueBandBottom);
        // Full size where there is room for it, else a little smaller; on a board with no room
        // at all it keeps its place.
        turnCue->setPosition(preferred);
        // A plaque of 200 by 60, for example, is tried at full size, then at 170 by 51, then at
        // 140 by 42. Nothing is changed until a spot is found, so a failed search leaves the
        // preferred place and the original scale.
        for (float scale : kTurnCueScales) {
            const auto spot = HudSpot::nearest(turnCue->getPlaqueSize() * scale, preferred, band, taken);
            if (!spot) continue;
            turnCue->setBaseScale(scale);
            turnCue->setPosition(*spot);
            break;
        }
        strip->addChild(turnCue, z);
    }
}

// World-space boxes of the pieces on the board's sheet, for finding free room in the HUD. Empty
// when there is no board or no sheet.
std::vector<rv::Rect> GameLayer::boardCellBoxes() const {
    std::vector<rv::Rect> boxes;
    GameTile* sheet = board ? board->getTileSheet() : nullptr;
    if (!sheet) return boxes;
    // Every piece on the sheet (stone, dirt, coin tile) stands centred on its cell and grows in
    // from nothing, so its box is the size it grows to around that centre: a hexagon's box
    // whatever its turn.
    const float s = GameTile::fullScale();
    // The tile centre is half a tile, hence the doubling: a centre of 50 at a scale of 0.8 would
    // give a box 80 wide.
    const float w = 2.f * GameTile::kTileCentreX * s, h = 2.f * GameTile::kTileCentreY * s;
    for (rv::Node* piece : sheet->getChildren()) {
        const rv::Vec2 c = sheet->convertToWorldSpace(piece->getPosition());
        boxes.emplace_back(c.x - w / 2.f, c.y - h / 2.f, w, h);
    }
    return boxes;
}

// Called every frame, so it only passes on current values. The Elephant counts as present if the
// play started with it and as spent once its active flag has dropped on this board; with no board
// the cracks read 0.
void GameLayer::showStrikesLeft() {
    if (!strikeMarks) return;
    const PlayerStats::IDOL& elephant = GetPlayerStats()->idols[PlayerStats::kElephant];
    strikeMarks->show(board ? board->getCrackLevel() : 0, elephant.activeAtPlayStart,
                      elephant.activeAtPlayStart && !elephant.active);
}

void GameLayer::listenForIdolKeys() {
    // The idols on the pedestals by key, as a touch on them: B or the pad's x for the Bat, E or
    // its y for the Eagle. At the layer's scene-graph priority, behind any dialog's focus; the
    // layer itself is not frozen by a pause, so the pause is asked here.
    idolKeyListener = rv::EventListenerKey::create();
    idolKeyListener->onKeyPressed = [this](rv::EventKey* key) {
        // Held keys repeat, and a repeat must not count as a new press.
        if (key->isRepeat() || isBoardPaused()) return;
        const bool pad = key->getDevice() == rv::EventKey::Device::PAD;
        const std::string& name = key->getName();
        int tag = -1;
        if (name == (pad ? "x" : "B")) tag = kBatIdolTag;
        if (name == (pad ? "y" : "E")) tag = kEagleIdolTag;
        // For any other key the tag stays -1. The dynamic cast turns a child that is not an Idol,
        // or no child, into null, and the key then goes on to other listeners.
        if (auto* idol = dynamic_cast<Idol*>(getChildByTag(tag))) {
            // The key is consumed even if the idol is already spent; whether its power may run is
            // decided later, in handleIdolClicked.
            key->stopPropagation();
            idol->click();
        }
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(idolKeyListener.get(), this);
}

void GameLayer::placePedestalIdols() {
    rv::Director* director = rv::Director::getInstance();
    // Positions are laid out for a width of 760. At 768 and a content scale of 1 the factor is
    // about 1.0105, which puts the pedestals near 194 and 582.
    const float s = director->getVisibleSize().width / 760.f * director->getContentScaleFactor();

    for (float x : {192.f * s, 576.f * s}) {
        rv::Sprite* pedestal = rv::Sprite::createWithSpriteFrameName("pedestal_tall.png");
        pedestal->setAnchorPoint({0.5f, 1.f});
        pedestal->setScale(0.5f);
        pedestal->setPosition(x, 86.f);
        addChild(pedestal, 7);
    }

    PlayerStats* stats = GetPlayerStats();
    // Tests the flag from the start of the play, not the current one, so an idol used on the last
    // board stands here again, ready for one use on this board.
    if (stats->idols[PlayerStats::kBat].activeAtPlayStart) {
        if (rv::Sprite* bat = makePedestalIdol(PlayerStats::kBat)) {
            bat->setAnchorPoint({0.5f, 0.5f});
            bat->setPosition(586.f * s, 86.f);  // a little right of its pedestal's centre
            bat->setScale(0.4f);
            addChild(bat, 8, kBatIdolTag);
            addIdolGlint(bat);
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
            addIdolGlint(eagle);
        }
    }
}

// Gives the Elephant its shield back for each board, as CrackTheTiles clears the active flag when
// it is used.
void GameLayer::rearmElephant() {
    PlayerStats::IDOL& elephant = GetPlayerStats()->idols[PlayerStats::kElephant];
    elephant.active = elephant.activeAtPlayStart;
}

bool GameLayer::handleBatClick(rv::Touch*, rv::Event*) { return true; }

// The listeners are made only after the entry transition, so a layer that leaves before that has
// null ones, hence the tests. The progress is written last, once the recorded board is settled and
// the best run updated, so that the save contains both.
void GameLayer::onExit() {
    unregisterAutomation();
    pause->dropControls();
    rv::EventDispatcher* events = dispatcher();
    if (idolKeyListener) events->removeEventListener(idolKeyListener.get());
    for (rv::EventListenerCustom* listener :
         {tileSelectedListener.get(), pathCompleteListener.get(), gameOverListener.get(),
          newIdolGoListener.get(), newIdolNlListener.get(), replayListener.get(), homeListener.get(),
          coinPieceListener.get(), tutorialOverListener.get(), idolClickedListener.get(),
          eagleDoneListener.get()}) {
        if (listener) events->removeEventListener(listener);
    }
    // The Bat's copy of batTouchListener belongs to the Bat and goes with it.
    rv::Layer::onExit();
    PlayerStats* stats = GetPlayerStats();
    stats->settleRecordedBoard();
    // Leaving for the next board, or the game quitting mid-play: the best run so far is kept
    // with the save.
    stats->bestRun().record(stats->levelsCompletedThisPlay(), stats->goldEarnedThisPlay());
    stats->UpdatePlayerData();
}

// Both callbacks capture this layer and have to be withdrawn before it goes. They read board when
// called, so during the slide-in the dump shows a null board and the locator finds no cell.
void GameLayer::registerAutomation() {
    automationOwner = this;
    rv::StateDump::setGameWriter([this](rv::JsonWriter& json) {
        json.field("gameState", int(getGameState()));
        json.field("inputLocked", isInputLocked());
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
        // A cell off the grid gives no position, so columns run 0..kColumns - 1 and rows 0..kRows
        // - 1.
        if (!board || col < 0 || col >= GameLevel::kColumns || row < 0 || row >= GameLevel::kRows)
            return std::nullopt;
        return board->cellWorldPosition(col, row);
    });
}

// Replaces the layer's writer with one that captures nothing, so a dump can still be taken after
// the layer is gone.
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

void GameLayer::setGameState(int state) { turns->setState(state); }

int32_t GameLayer::getGameState() const { return turns->state(); }

bool GameLayer::isInputLocked() const { return turns->isInputLocked(); }

const std::deque<GameLayer::TileClick>& GameLayer::getClickQueue() const { return turns->queue(); }

void GameLayer::update(float) {
    // Returning before the tick holds the turn logic still during a pause.
    if (isBoardPaused()) return;
    // The tick comes first, so that a strike or an idol spent during it shows in the same frame.
    turns->tick();
    showStrikesLeft();
    showIdolGlints();
}

bool GameLayer::checkTile(RV_Tile* tile) { return turns->checkTile(tile); }

void GameLayer::nextTile() { turns->nextTile(); }

bool GameLayer::isDblTapNode() { return turns->isDblTapNode(); }

void GameLayer::switchToAIPlayer() { turns->switchToAIPlayer(); }

// The Bat's power: the board shows the next tile, and input stays open. There must be a board.
void GameLayer::playNextTileInSequence() { board->showNextTile(); }

// The Eagle's power. Input stays locked until the kEagleIdolDone listener opens it again, so the
// replay has to end with that event.
void GameLayer::playSequenceFromCurrentPlace() {
    board->playPathFromCurrent();
    turns->lockInput(true);
    if (turnCue) turnCue->setReplaying(true);
}

// --- events -------------------------------------------------------------------------------

void GameLayer::handlePathComplete() {
    // Locked before anything else, so that no further tap is taken while the chest plays.
    turns->lockInput(true);
    pause->setPlayOver(true);
    if (turnCue) turnCue->setShown(false);
    setGameState(BOARD_COMPLETE);
    // Comes before the chest starts: the draw made here is the one setTreasureSequence shows 2.5 s
    // later, and leaving the game in between does not lose the board.
    recordCompletedBoard();
    chest->start();
}

// Closes play in the same way as a completed path, but leaves the turn state alone and hands the
// rest to GameOverFlow.
void GameLayer::handleGameOver() {
    turns->lockInput(true);
    pause->setPlayOver(true);
    if (turnCue) turnCue->setShown(false);
    gameOver->start();
}

void GameLayer::handleIdolClicked(rv::EventCustom* event) {
    // Only the idols on this layer's pedestals have powers in play.
    void* data = event->getUserData();
    int id = -1;
    // The pointer is compared before it is cast, so an idol from elsewhere, such as the idol room,
    // is ignored. The test for null matters because getChildByTag gives null for an absent idol,
    // and two nulls would match.
    if (data && data == getChildByTag(kBatIdolTag)) id = PlayerStats::kBat;
    if (data && data == getChildByTag(kEagleIdolTag)) id = PlayerStats::kEagle;
    if (id < 0) return;
    auto* idol = static_cast<Idol*>(data);
    // A click outside the player's turn is dropped without using up the idol.
    if (!idol->isActive() || !GetPlayerStats()->isPlayerTurn()) return;

    // Switched off before its power runs, so a second click finds it inactive and cannot use it
    // twice.
    switchIdolOff(id);
    if (id == PlayerStats::kBat) {
        playNextTileInSequence();
    } else {
        playSequenceFromCurrentPlace();
    }
}

void GameLayer::handleCoinPiece(rv::EventCustom* event) {
    auto* coin = static_cast<RV_Tile*>(event->getUserData());
    // Counted even if the event carries no tile; only the sparkle needs one.
    coinPiecesGrabbed += 1;

    if (coin) {
        if (rv::ParticleSystemQuad* sparkle =
                ReducedMotion::calm(rv::ParticleSystemQuad::create("Treasure_Pickup.plist"))) {
            sparkle->setPosition(coin->getPosition());
            sparkle->setAutoRemoveOnFinish(true);
            addChild(sparkle, 18);
        }
    }
    FMODWrapper::getInstance()->createEventInstanceAndStart(SoundEvent::CoinAppear);
    Vibration::buzz(Vibration::kCoinMs);

    PlayerStats* stats = GetPlayerStats();
    // Normally only the last piece pays, while an active Peacock makes each piece pay. On a board
    // whose third piece is the last, that is one payment without the Peacock and three with it.
    if ((board && board->CoinIsLast(coinPiecesGrabbed)) || stats->idols[PlayerStats::kPeacock].active) {
        stats->earnGold(stats->perfectTreasureValue());
        if (infoWindow) infoWindow->setCoinNum(stats->numberOfCoinsCollected());
    }
}

// --- strikes ------------------------------------------------------------------------------

void GameLayer::CrackTheTiles() {
    PlayerStats* stats = GetPlayerStats();
    // The turn passes whether the Elephant takes the blow or not, so this stands ahead of the
    // test.
    stats->passTurn();

    PlayerStats::IDOL& elephant = stats->idols[PlayerStats::kElephant];
    if (elephant.active) {
        // The Elephant takes the blow: no strike, no cracks; the replay starts where the player
        // failed because the board's index is left alone.
        board->ShakeThem();
        // Cleared for the rest of the board, so the next mistake is a real strike; the strike
        // marks pick the change up at their next update.
        elephant.active = false;
        FMODWrapper::getInstance()->PlaySingleEvent(elephantEventId);
        return;
    }

    // From here on it is a full strike. The raised crack level is the number that showStrikesLeft
    // hands to the marks.
    board->AddCrackLevel();
    board->DropTheCoins();
    board->ShakeThem();
    Vibration::buzz(Vibration::kStrikeMs);
    FMODWrapper::getInstance()->createEventInstanceAndStart(SoundEvent::UserStrike);
    runAction(ShakeAction::actionWithDuration(1.0f, ReducedMotion::shake(5.0f), ReducedMotion::shake(5.0f)));
    if (pat) pat->panic();
    FMODWrapper::getInstance()->PlaySingleEvent(crackEventId);
    dropRocks();
}

// Starts five effects on each of the four edges, two pairs of rocks and one of dust. The rocks go
// at z 1, under the board, and the dust at z 3, over it. The table points into the maps and frames
// held by the layer, which it uses only during this call.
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
        // An effect that cannot be created is skipped and the others still fall.
        if (!effect) continue;
        if (fall.frame) effect->setSpriteFrame(fall.frame);
        effect->setPosition(fall.position);
        effect->setRotation(fall.rotation);
        // Strikes repeat, so each effect has to remove itself or they would pile up on the layer.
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

// --- idols -------------------------------------------------------------------------------

rv::Sprite* GameLayer::makePedestalIdol(int id) {
    // The caller has to place, scale and tag the idol; handleIdolClicked, the keys and the glints
    // find it by that tag. Null when it cannot be created.
    Idol* idol = Idol::createWithId(id);
    if (!idol) return nullptr;
    idol->isAvailable(true);
    idol->isActive(true, false);
    return idol;
}

void GameLayer::switchIdolOff(int id) {
    // An id other than the Bat's is taken to mean the Eagle, so pass only these two. An absent
    // idol is left out.
    if (auto* idol = static_cast<Idol*>(getChildByTag(id == PlayerStats::kBat ? kBatIdolTag : kEagleIdolTag))) {
        idol->isActive(false, true);
    }
}

// The glint is a child of the idol and so follows its position and scale. For an idol of 200 by
// 300 it sits at (60, 216) in the idol's own space.
void GameLayer::addIdolGlint(rv::Sprite* idol) {
    rv::Sprite* glint = rv::Sprite::createWithSpriteFrameName("particle_glint.png");
    if (!glint) return;
    const rv::Size size = idol->getContentSize();
    glint->setPosition(size.width * 0.3f, size.height * 0.72f);
    glint->setColor(rv::Color3B(255, 226, 140));
    glint->setOpacity(0);
    glint->setScale(0.f);
    glint->setVisible(false);
    // The first group ends with its longest part, the 1.0 s turn, so the glint is full at 0.45 s
    // and stays so until it starts to fade. With the 2.2 s pause and the 0.55 s fade, one round
    // takes 3.75 s.
    glint->runAction(rv::RepeatForever::create(rv::Sequence::create(
        rv::DelayTime::create(kGlintPause),
        rv::Spawn::create(rv::FadeIn::create(kGlintRise), rv::ScaleTo::create(kGlintRise, kGlintScale),
                          rv::RotateBy::create(kGlintRise + kGlintFall, 90.f), nullptr),
        rv::Spawn::create(rv::FadeOut::create(kGlintFall), rv::ScaleTo::create(kGlintFall, 0.f), nullptr),
        nullptr)));
    idol->addChild(glint, 12, kIdolGlintTag);
}

void GameLayer::showIdolGlints() {
    // The play-over flag is tested as well as the turn, which puts the glints out as soon as the
    // path is completed or the game is lost.
    const bool playing = GetPlayerStats()->isPlayerTurn() && !pause->isPlayOver();
    for (int tag : {kBatIdolTag, kEagleIdolTag}) {
        auto* idol = dynamic_cast<Idol*>(getChildByTag(tag));
        if (!idol) continue;
        if (rv::Node* glint = idol->getChildByTag(kIdolGlintTag))
            glint->setVisible(playing && idol->isActive());
    }
}

// --- the chest, the next board, game over, pause -----------------------------------------

void GameLayer::recordCompletedBoard() { chest->recordCompletedBoard(); }
// The chest methods from here to getTreasure only forward, so their state is found in
// ChestSequence.
void GameLayer::openTreasure() { chest->openTreasure(); }
void GameLayer::setLidSequence() { chest->setLidSequence(); }
void GameLayer::playTreasureParticle() { chest->playTreasureParticle(); }
void GameLayer::LidNoVis() { chest->LidNoVis(); }
void GameLayer::setTreasureSequence() { chest->setTreasureSequence(); }
void GameLayer::SetTreasureZ(int z) { chest->SetTreasureZ(z); }
int32_t GameLayer::CoinsToAdd() const { return chest->coinsToAdd(); }
rv::Color3B GameLayer::GemColor(int index) { return ChestSequence::GemColor(index); }
rv::Sprite* GameLayer::getTreasure() const { return chest->treasure(); }

void GameLayer::showNewIdolPopup(bool atGameOver) {
    // Set before the notice is created, so a failed one is not tried again in this play.
    GetPlayerStats()->newIdolWasShown(true);
    TutorialIdolPurchase* notice = TutorialIdolPurchase::create();
    if (!notice) {
        // Without the notice nothing would ever dispatch its closing event: carry on at once.
        if (atGameOver) {
            PushGameOverMenu();
        } else {
            TransitionToNextBoard(false);
        }
        return;
    }
    // Tells the notice which way play continues: to the game-over menu or to the next board, each
    // with its own listener in createListeners.
    notice->isGameOver(atGameOver);
    addChild(notice, 18, kNewIdolPopupTag);
    // At game over the small explorer still stands at the foot of the board, where the notice's
    // big one rises; after a board he is away at the chest.
    if (atGameOver && pat) pat->setVisible(false);
}

// With restart set the board is played again without being counted. Otherwise the count goes up
// here, before the next layer picks its board, since that happens only after the slide.
void GameLayer::TransitionToNextBoard(bool restart) {
    rv::Scene* next = createScene();
    PlayerStats* stats = GetPlayerStats();
    if (!restart) {
        stats->countCompletedBoard();
    }
    // The turn flag is shared through PlayerStats and would otherwise still stand when the next
    // layer takes over.
    stats->isPlayerTurn(false);

    rv::EventDispatcher* events = dispatcher();
    // Removed now rather than in onExit, because this layer stays alive through the 1.2 s slide
    // and must not react to taps or to a completed path meanwhile.
    if (tileSelectedListener) events->removeEventListener(tileSelectedListener.get());
    if (pathCompleteListener) events->removeEventListener(pathCompleteListener.get());

    if (!next) {
        rv::logE(kTag, "no scene for the next board");
        return;
    }
    rv::Director::getInstance()->replaceScene(rv::TransitionSlideInT::create(kSlideSeconds, next));
}

void GameLayer::PushGameOverMenu() { gameOver->PushGameOverMenu(); }
void GameLayer::resetLevel() { gameOver->resetLevel(); }
void GameLayer::restartGame() { gameOver->restartGame(); }
void GameLayer::goToHomeScreen() { gameOver->goToHomeScreen(); }
bool GameLayer::isCatUsed() const { return gameOver->isCatUsed(); }

// Goes through the event rather than calling restartGame, so a menu button and any other sender of
// the event take the same path. mainMenuCallback does the same for the way home.
void GameLayer::replayCallback(rv::Ref*) { dispatcher()->dispatchCustomEvent(CustomEvents::kReplayPressed); }

void GameLayer::mainMenuCallback(rv::Ref*) { dispatcher()->dispatchCustomEvent(CustomEvents::kHomePressed); }

// The pause state and the board's clock are kept by PauseControl; these methods only pass calls
// on.
void GameLayer::pauseBoard() { pause->pauseBoard(); }
void GameLayer::resumeBoard() { pause->resumeBoard(); }
bool GameLayer::isBoardPaused() const { return pause->isBoardPaused(); }
bool GameLayer::canPause() const { return pause->canPause(); }
PausePanel* GameLayer::getPausePanel() const { return pause->getPausePanel(); }
rv::MenuItemImage* GameLayer::getPauseButton() const { return pause->getPauseButton(); }
int64_t GameLayer::boardTimeMs() const { return pause->boardTimeMs(); }
