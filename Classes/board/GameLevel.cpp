/*
 * Builds a board from a level description and runs its memory game: the path is shown node by
 * node, the player repeats it, and each repeated pass makes the next one a node longer. The
 * nextTileInPath method drives both sides, with pathIndex as the place in the current pass and
 * revealedSteps as its length; whose turn it is lives in the player stats. A tap is judged by
 * checkTile against pathIndex, so the judging has to come before nextTileInPath moves on. A
 * finished path, the third strike and the end of the Eagle's showing are announced as custom
 * events. setLayout must run once before play.
 */
#include "GameLevel.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "BoardCursor.h"
#include "CustomEvents.h"
#include "FMODWrapper.h"
#include "GameTile.h"
#include "HexGeometry.h"
#include "LevelLoader.h"
#include "PlayerStats.h"
#include "ReducedMotion.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/SpriteFrame.h"

namespace {

constexpr const char* kTag = "GameLevel";
// The gap between two shown nodes, in the normal playback and in playPathFromCurrent alike.
constexpr float kStepDelay = 0.5f;
constexpr float kCoinSparkleDelay = 0.4f;
constexpr float kDustDelay = 0.8f;
// As long as the drop took to shrink it.
constexpr float kCoinRegrowSeconds = 0.5f;

bool idolActive(int id) { return PlayerStatsAccess::GetPlayerStats()->idols[id].active; }

bool isPlayerTurn() { return PlayerStatsAccess::GetPlayerStats()->isPlayerTurn(); }

void flipTurn() { PlayerStatsAccess::GetPlayerStats()->passTurn(); }

void playSound(const SoundId& id) { FMODWrapper::getInstance()->PlaySingleEvent(id); }

// Rows of column 3 from the top row to the bottom of the screen, with the 754 points below row 0
// measured in rows of 108 s; never fewer than the board's 7.
int walkwayRows(float widthDivisor) {
    auto* director = rv::Director::getInstance();
    float s = (director->getVisibleSize().width / widthDivisor) * director->getContentScaleFactor();
    // The cast drops the fraction: s = 0.5 gives 754 / 54 = 13.96, so 13 rows, while s = 1 gives
    // 6, which is raised to 7.
    int rows = static_cast<int>(754.f / (108.f * s));
    return rows < 7 ? 7 : rows;
}

// The piece value of coin piece k (piece1..piece3 of the description).
int pieceValue(const LEVEL_DESC& desc, int k) {
    switch (k) {
        case 0: return desc.piece1;
        case 1: return desc.piece2;
        case 2: return desc.piece3;
        // No step count matches 0, since revealedSteps starts at 1, so such a piece never comes
        // due.
        default: return 0;
    }
}

// Column first, then row; the tile must not be null.
void writeCell(rv::JsonWriter& json, const RV_Tile* tile) {
    json.beginArray().value(tile->cellCol).value(tile->cellRow).endArray();
}

}  // namespace

// Shared by all boards, so a board's shuffle depends on the seed and on the shuffles made before
// it.
std::mt19937 GameLevel::_shuffleEngine;

void GameLevel::seedShuffles(uint32_t seed) {
    // Through a seed sequence: the built-in player seeds its own mt19937 with the same launch
    // seed directly, and the two must not run in lockstep.
    std::seed_seq sequence{seed};
    _shuffleEngine.seed(sequence);
}

// Loads the dust's settings and picture once per board for MakeSomeDust to reuse. Either file may
// be missing: the settings then stay empty or the frame null.
GameLevel::GameLevel() {
    auto* files = rv::FileUtils::getInstance();
    std::string particlePath = files->fullPathForFilename("Tile_Poof.plist");
    if (!particlePath.empty()) poofParticle = files->getValueMapFromFile(particlePath);
    if (auto* textures = rv::Director::getInstance()->getTextureCache()) {
        if (rv::Texture2D* texture = textures->addImage("Tile_Poof.png"))
            poofFrame = rv::SpriteFrame::createWithTexture(texture, rv::Rect(5.f, 5.f, 57.f, 56.f));
    }
}

GameLevel::~GameLevel() = default;

GameLevel* GameLevel::create() {
    auto* board = new GameLevel();
    if (!board->init()) {
        board->release();
        return nullptr;
    }
    board->autorelease();
    return board;
}

bool GameLevel::init() {
    if (!rv::Layer::init()) return false;
    gameOver = false;
    scheduleUpdate();
    pathIndex = 0;
    revealedSteps = 1;
    crackLevel = 0;
    // -1 means no piece yet, so the first one due is -1 + 1 = 0.
    revealedCoinPiece = -1;
    blockRiseEventId = FMODWrapper::getInstance()->getEventID(SoundEvent::BlockRise);
    return true;
}

void GameLevel::update(float) {}

// ---------------------------------------------------------------------------------------------
// Layout

void GameLevel::setLayout(const LEVEL_DESC* desc) {
    if (!desc) {
        rv::logE(kTag, "setLayout without a level description: the board stays empty");
        return;
    }
    // The sheet doubles as the mark that a layout was made; a second pass would append to path and
    // coinPieces.
    if (tileSheet) {
        rv::logE(kTag, "setLayout called twice: the board keeps its first layout");
        return;
    }
    // Only the pointer is kept, and later calls read through it, so the description must outlive
    // the board.
    levelDesc = desc;
    tileSheet = GameTile::create("gameSheet.png");

    std::vector<TILE_INDICES> pathCells;
    std::vector<TILE_INDICES> coinCells;
    // The coin cells are not shuffled: this column-by-column order decides which cell gets which
    // piece.
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) {
            // A cell marked in both grids becomes a coin cell and is left out of the path. The
            // grids are indexed column first, while the pushed pairs hold the row first.
            if (desc->pieceGrid[col][row] != 0) {
                coinCells.push_back({row, col});
            } else if (desc->tileGrid[col][row] > 0) {
                pathCells.push_back({row, col});
            }
        }
    }

    // After this the first cells, as many as interactive says, make the path and the rest become
    // filler.
    std::shuffle(pathCells.begin(), pathCells.end(), _shuffleEngine);

    // The same idol test as in hasDblClicks; the two must agree on whether the board has double
    // taps.
    int doubles = idolActive(PlayerStats::kGator) ? 0 : desc->doubletaps;
    int interactive = desc->interactive;
    if (interactive > static_cast<int>(pathCells.size())) {
        rv::logE(kTag, "interactive " + std::to_string(interactive) + " exceeds the " +
                           std::to_string(pathCells.size()) + " path cells; using them all");
        interactive = static_cast<int>(pathCells.size());
    }

    auto makePathTile = [this](const TILE_INDICES& cell) {
        // One of types 0 to 4, drawn from lrand48 and not from _shuffleEngine, so the tile looks
        // do not disturb the shuffles.
        RV_Tile* tile = tileSheet->createTileofTypeAtLoc(static_cast<int>(lrand48() % 5), cell.col, cell.row, false);
        MakeSomeDust(cell.col, cell.row);
        return tile;
    };
    int used = 0;
    // With interactive 5 and doubles 2 the nodes take cells 0 and 1, 2 and 3, then 4 alone: three
    // nodes, and used ends at 5.
    while (used < interactive) {
        PATH_NODE node;
        node.tile = makePathTile(pathCells[used]);
        // A second tile only from the cells the path may use: a layout asking for more double
        // taps than it has cells gets single nodes instead of tiles on its filler cells.
        if (doubles > 0 && used + 1 < interactive) {
            ++used;
            --doubles;
            node.secondTile = makePathTile(pathCells[used]);
        }
        path.push_back(node);
        ++used;
    }
    // The double taps were dealt to the first nodes; this second shuffle spreads them over the
    // path.
    std::shuffle(path.begin(), path.end(), _shuffleEngine);

    for (size_t i = static_cast<size_t>(used); i < pathCells.size(); ++i)
        makeDirtWithDust(pathCells[i].col, pathCells[i].row);

    // The walkway's ends in the middle column: just above the board, and at the bottom of the
    // screen (the rows in between rise when the path is complete).
    tileSheet->createTileofTypeAtLoc(14, kWalkwayCol, -1, false);
    int bottom = walkwayRows(768.f);
    tileSheet->createTileofTypeAtLoc(14, kWalkwayCol, bottom, false);
    if (bottom > 7) tileSheet->createTileofTypeAtLoc(14, kWalkwayCol, bottom + 1, false);

    int pieces = desc->perfecttreasures;
    if (pieces > static_cast<int>(coinCells.size()) || pieces > 3) {
        // Three pieces asked for with two coin cells gives 2, and the types below then follow the
        // reduced count.
        int kept = std::min<int>(3, static_cast<int>(coinCells.size()));
        rv::logE(kTag, "perfecttreasures " + std::to_string(pieces) + " but " + std::to_string(coinCells.size()) +
                           " coin cells; making " + std::to_string(kept));
        pieces = kept;
    }
    // One piece is type 6, two are 7 and 8, three are 9, 10 and 11.
    int baseType = pieces == 2 ? 7 : (pieces == 3 ? 9 : 6);
    bool wholeCoins = idolActive(PlayerStats::kPeacock);
    for (int k = 0; k < pieces; ++k) {
        const TILE_INDICES& cell = coinCells[k];
        // With the Peacock active each piece takes type 6, the one a single coin uses.
        int type = wholeCoins ? 6 : baseType + k;
        RV_Tile* coinTile = tileSheet->createTileofTypeAtLoc(type, cell.col, cell.row, false);
        // A tile that could not be made leaves no entry, so the list may be shorter than pieces;
        // revealCoinPiece checks its index for that.
        if (coinTile) coinPieces.push_back(coinTile);
        MakeSomeDust(cell.col, cell.row);
    }

    addChild(tileSheet, kSheetZ);
    // Made only now because the cursor picks its starting cell from the path, or from hasStoneAt
    // when the path is empty. The board is still usable if this returns null.
    cursor = BoardCursor::create(this);
    if (cursor) addChild(cursor, kCursorZ);
    playSound(blockRiseEventId);
    revealedSteps = 1;
}

bool GameLevel::hasStoneAt(int col, int row) const {
    if (!levelDesc || col < 0 || col >= kColumns || row < 0 || row >= kRows) return false;
    // A coin tile counts as a stone until its shrinking brings the scale down to 0.05, and again
    // once it has grown back past that.
    for (const RV_Tile* coin : coinPieces)
        if (coin->hasCell && coin->cellCol == col && coin->cellRow == row) return coin->getScale() > 0.05f;
    if (col == kWalkwayCol && row == walkwayRows(768.f)) return true;
    // A coin cell that got no tile ends up here and counts as a hole, since its pieceGrid value is
    // not 0.
    return levelDesc->pieceGrid[col][row] == 0 && levelDesc->tileGrid[col][row] > 0;
}

bool GameLevel::hasDblClicks() const {
    return !idolActive(PlayerStats::kGator) && levelDesc && levelDesc->doubletaps > 0;
}

bool GameLevel::hasCoins() const { return levelDesc && levelDesc->perfecttreasures > 0; }

bool GameLevel::CoinIsLast(int) const {
    // With three pieces this turns true when revealedCoinPiece reaches 2. Without pieces both
    // sides are -1, so it is true as well.
    return revealedCoinPiece == static_cast<int>(coinPieces.size()) - 1;
}

// ---------------------------------------------------------------------------------------------
// Playback and judging

const PATH_NODE* GameLevel::nodeAt(int index) const {
    // Null stands for "no node here"; checkTile, for one, relies on it to refuse a tap when no
    // node is due.
    if (index < 0 || index >= static_cast<int>(path.size())) return nullptr;
    return &path[static_cast<size_t>(index)];
}

// Lights both tiles of a double tap at the same moment, each with its own sound. Playback passes
// false for force, the single hints pass true.
void GameLevel::showNode(const PATH_NODE& node, bool force) {
    for (RV_Tile* tile : {node.tile, node.secondTile}) {
        if (!tile) continue;
        tileSheet->PlayGlowOnTile(tile, force);
        playSound(tile->appearEventId);
    }
}

// Called once per finished node on the player's turn, and by its own timer during playback. With
// revealedSteps 2 of 3 nodes, playback shows nodes 0 and 1, and the third call passes the turn;
// the player's second finished node then raises revealedSteps to 3 and passes it back.
void GameLevel::nextTileInPath(bool) {
    const int nodes = static_cast<int>(path.size());
    // The player has just finished a node, so the index moves before the tests; playback moves it
    // at the end, after showing one.
    if (isPlayerTurn()) ++pathIndex;

    // The pass is over but the path has more nodes.
    if (pathIndex >= revealedSteps && pathIndex < nodes) {
        if (isPlayerTurn()) {
            ++revealedSteps;
            int k = revealedCoinPiece + 1;
            // The count is compared after its increase: a piece value of 4 comes due when the
            // player completes the pass of three. The limit of 2 keeps k within the three pieces.
            if (revealedCoinPiece < 2 && levelDesc && pieceValue(*levelDesc, k) == revealedSteps) revealCoinPiece(k);
        }
        flipTurn();
        pathIndex = 0;
        return;
    }
    // The whole path was shown or repeated. After the player's pass the turn is not flipped; the
    // event's listeners take over.
    if (pathIndex >= nodes) {
        pathIndex = 0;
        if (isPlayerTurn()) {
            rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                CustomEvents::kPathComplete);
        } else {
            flipTurn();
        }
        return;
    }
    if (isPlayerTurn()) return;
    // Playback already under way stops here once the game is over, as no further call is
    // scheduled.
    if (gameOver) return;

    if (const PATH_NODE* node = nodeAt(pathIndex)) showNode(*node, false);
    runAction(rv::Sequence::create(rv::DelayTime::create(kStepDelay),
                                   rv::CallFunc::create([this] { nextTileInPath(false); }), nullptr));
    // Moved on now, so the call half a second later finds the next node or the end of the pass.
    ++pathIndex;
}

void GameLevel::revealCoinPiece(int k) {
    if (k < 0 || k >= static_cast<int>(coinPieces.size())) {
        rv::logE(kTag, "coin piece " + std::to_string(k) + " is due but the board has " +
                           std::to_string(coinPieces.size()));
        return;
    }
    revealedCoinPiece = k;
    RV_Tile* coinTile = coinPieces[static_cast<size_t>(k)];
    if (coinsDropped) {
        // A strike shrank this piece's tile with the others, and the Cat's reset leaves it down;
        // what can be taken must be seen.
        coinTile->stopAllActions();
        coinTile->runAction(rv::ScaleTo::create(kCoinRegrowSeconds, GameTile::fullScale()));
    }
    // After the Cat's reset a piece taken earlier is on offer again, so its coin shows again.
    if (coinTile->coin) coinTile->coin->setVisible(true);
    coinTile->ClickCoin();
    // Marks the coin as on offer until DropTheCoins clears it.
    coinTile->hasCoin = true;
    rv::Vec2 where = coinTile->getPosition();
    runAction(rv::Sequence::create(
        rv::DelayTime::create(kCoinSparkleDelay), rv::CallFunc::create([this, where] {
            // A board that has taken a strike reveals its coins quietly.
            if (crackLevel != 0) return;
            auto* sparkle = ReducedMotion::calm(rv::ParticleSystemQuad::create("Stage_Coin_Active.plist"));
            // Started before the null check, so a missing particle file costs only the sparkle and
            // not the sound.
            FMODWrapper::getInstance()->createEventInstanceAndStart(SoundEvent::CoinAppear);
            if (!sparkle) return;
            sparkle->setPosition(where);
            sparkle->setAutoRemoveOnFinish(true);
            addChild(sparkle, kCoinSparkleZ);
        }),
        nullptr));
}

// Either tile of a double-tap node is right, in any order. It presses the tile in but leaves
// pathIndex alone; advancing is up to nextTileInPath.
bool GameLevel::checkTile(RV_Tile* tile) {
    const PATH_NODE* node = nodeAt(pathIndex);
    if (!node || !tile) return false;
    bool right = tile == node->tile || tile == node->secondTile;
    if (right && !tile->pushedIn()) tile->pushedIn(true);
    return right;
}

bool GameLevel::isDblTapNode() const {
    const PATH_NODE* node = nodeAt(pathIndex);
    return node && node->secondTile;
}

namespace {
void showUnlit(RV_Tile* tile) {
    // The glow must stop first, or its next frame would replace the unlit picture set below.
    tile->stopActionByTag(RV_Tile::kGlowActionTag);
    if (!tile->glowFrames.empty()) tile->setSpriteFrame(tile->glowFrames.front().get());
}
}  // namespace

// Covers the whole path, not just the revealed part, so it does not matter where the pass stopped.
void GameLevel::clearClickedTiles() {
    forEachPathTile([](RV_Tile* tile) {
        showUnlit(tile);
        tile->pushedIn(false);
    });
}

void GameLevel::showNextTile() { showNextTilebyIndex(pathIndex); }

void GameLevel::showNextTilebyIndex(int index) {
    const PATH_NODE* node = nodeAt(index);
    if (!node) {
        rv::logE(kTag, "no path node " + std::to_string(index) + " to show");
        return;
    }
    showNode(*node, true);
}

// Shows what is left of the current pass without moving pathIndex. With pathIndex 1 and
// revealedSteps 4, nodes 1, 2 and 3 light up after 0.5, 1.0 and 1.5 seconds, and then the event
// goes out.
void GameLevel::playPathFromCurrent() {
    std::vector<rv::FiniteTimeAction*> steps;
    for (int i = pathIndex; i < revealedSteps; ++i) {
        steps.push_back(rv::DelayTime::create(kStepDelay));
        steps.push_back(rv::CallFunc::create([this, i] { showNextTilebyIndex(i); }));
    }
    // Even with nothing to show the dispatch waits for the action: the caller locks input right
    // after this call, and the event is what unlocks it.
    steps.push_back(rv::CallFunc::create([] {
        rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::kEagleIdolDone);
    }));
    runAction(rv::Sequence::create(steps));
}

// ---------------------------------------------------------------------------------------------
// Strikes and resets

void GameLevel::AddCrackLevel() {
    ++crackLevel;
    // A strike sends the pass back to its first node; revealedSteps stays, so the length is not
    // lost.
    pathIndex = 0;
    // The tiles count from 0: the first strike gives them level 0, the third level 2.
    unsigned level = static_cast<unsigned>(crackLevel - 1);
    if (crackLevel > 2) {
        forEachPathTile([level](RV_Tile* tile) { tile->AddCrackLevel(level); });
        // Set before the dispatch, so listeners already find the board finished.
        gameOver = true;
        rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::kGameOver);
        return;
    }
    forEachPathTile([level](RV_Tile* tile) {
        tile->AddCrackLevel(level);
        showUnlit(tile);
    });
}

void GameLevel::DropTheCoins() {
    // Stays set through resetCurrentLevel, because the tiles stay shrunk; revealCoinPiece and
    // RaiseUnusedTiles read it.
    coinsDropped = true;
    for (RV_Tile* coinTile : coinPieces) {
        // Taken off offer at once, not when the half-second shrink ends.
        coinTile->hasCoin = false;
        coinTile->runAction(rv::ScaleTo::create(0.5f, 0.f));
    }
}

void GameLevel::ShakeThem() {
    if (tileSheet) tileSheet->ShakeThem();
}

// Puts progress and strikes back to the start but keeps the tiles and the order of the path. With
// revealedCoinPiece at -1 the pieces come due again from the first.
void GameLevel::resetCurrentLevel() {
    pathIndex = 0;
    revealedSteps = 1;
    crackLevel = 0;
    revealedCoinPiece = -1;
    gameOver = false;
    forEachPathTile([](RV_Tile* tile) { tile->resetCrackLevels(); });
}

// ---------------------------------------------------------------------------------------------
// Effects

void GameLevel::MakeSomeDust(int col, int row) {
    float x = 0.f, y = 0.f;
    // Worked out now and captured by value, so the delayed callback needs only the finished
    // position.
    convertHexCoordToSS(col, row, &x, &y);
    runAction(rv::Sequence::create(rv::DelayTime::create(kDustDelay), rv::CallFunc::create([this, x, y] {
                                       auto* dust =
                                           ReducedMotion::calm(rv::ParticleSystemQuad::create(poofParticle));
                                       if (!dust) return;
                                       // Without the frame the emitter keeps whatever picture its
                                       // settings gave it.
                                       if (poofFrame) dust->setDisplayFrame(poofFrame.get());
                                       dust->setPosition(x, y);
                                       // Gone once its puff is over, so a board does not keep
                                       // fifty spent emitters ticking.
                                       dust->setAutoRemoveOnFinish(true);
                                       addChild(dust, kDustZ);
                                   }),
                                   nullptr));
}

void GameLevel::makeDirtWithDust(int col, int row) {
    // Needs the sheet: setLayout creates it before any call, and RaiseUnusedTiles checks for it.
    tileSheet->createTileofTypeAtLoc(14, col, row, false);
    MakeSomeDust(col, row);
}

// Closes the gaps in the middle column so the walkway runs from the board to the bottom of the
// screen. Cells that still hold a stone are left as they are.
void GameLevel::RaiseUnusedTiles() {
    if (!tileSheet || !levelDesc) return;
    int rows = walkwayRows(760.f);
    for (int row = 0; row < rows; ++row) {
        // Rows from 7 on lie below the board and have no entry in the grids, so they are handled
        // before the grids are read.
        if (row >= 7) {
            makeDirtWithDust(kWalkwayCol, row);
            continue;
        }
        int tileValue = levelDesc->tileGrid[kWalkwayCol][row];
        int pieceValue = levelDesc->pieceGrid[kWalkwayCol][row];
        bool hole = tileValue == 0 && pieceValue == 0;
        // The reset after the Cat's rescue clears the strikes but not the drop. A piece revealed
        // since has grown its tile back, which covers the dirt laid under it.
        bool droppedCoin = pieceValue != 0 && (crackLevel > 0 || coinsDropped);
        if (hole || droppedCoin) makeDirtWithDust(kWalkwayCol, row);
    }
    // One sound for the whole column, however many tiles rise.
    playSound(blockRiseEventId);
}

// ---------------------------------------------------------------------------------------------
// Automation

void GameLevel::writeJson(rv::JsonWriter& json) const {
    json.beginObject();
    json.field("pathIndex", pathIndex);
    json.field("revealedSteps", revealedSteps);
    json.field("crackLevel", crackLevel);
    json.field("gameOver", gameOver);
    json.field("revealedCoinPiece", revealedCoinPiece);
    json.key("path").beginArray();
    for (const PATH_NODE& node : path) {
        json.beginObject().key("tile");
        writeCell(json, node.tile);
        json.key("second");
        if (node.secondTile) {
            writeCell(json, node.secondTile);
        } else {
            // A single-tap node still writes the key, with null, so each node has the same shape.
            json.null();
        }
        json.endObject();
    }
    json.endArray();
    json.key("coins").beginArray();
    for (const RV_Tile* coinTile : coinPieces) {
        json.beginObject().key("cell");
        writeCell(json, coinTile);
        json.field("type", coinTile->tileType);
        json.field("hasCoin", coinTile->hasCoin);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

rv::Vec2 GameLevel::cellWorldPosition(int col, int row) const {
    float x = 0.f, y = 0.f;
    convertHexCoordToSS(col, row, &x, &y);
    // Cell positions are in the sheet's space; before a layout there is no sheet and the board
    // stands in for it. BoardCursor uses the result for its ring and its touches, so the two
    // always agree.
    const rv::Node* space = tileSheet ? static_cast<const rv::Node*>(tileSheet) : this;
    return space->convertToWorldSpace(rv::Vec2(x, y));
}

// The level table sits below the board and never names its class; the loader's board factory is
// therefore built here, with the board.
GameLevel* LevelLoader::GetLevelByDifficulty(int difficulty) {
    // Chosen before the board is made, so an unknown difficulty returns null with nothing to
    // release.
    const LEVEL_DESC* desc = ChooseLevelDesc(difficulty);
    if (!desc) return nullptr;
    GameLevel* board = GameLevel::create();
    if (!board) return nullptr;
    // The returned board is autoreleased, so the caller must add it to a scene or retain it.
    board->setLayout(desc);
    return board;
}
