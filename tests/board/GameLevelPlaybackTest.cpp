// Playing a board on the simulated clock: the step function's turns and glow times, double
// nodes, coin pieces, strikes, resets, the Eagle's replay, the Bat's hint and the walkway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "BoardDriver.h"
#include "engine/scene/ParticleSystemQuad.h"

namespace {

using boardtest::BoardPlayTest;
using boardtest::makeLevel;
using boardtest::nineCells;

// A column of `n` path cells in column 0, all used, single nodes.
LEVEL_DESC straightPath(int n, int pieces = 0, int piece1 = 0, int piece2 = 0) {
    // Rows beyond `n` stay empty, so the node count passed to makeLevel matches the cells laid
    // out. `n` must not exceed 8: a larger value would ask for more nodes than there are rows
    // here. With n = 3, rows 0 to 2 hold "#" and the path has three single nodes.
    const char* rows[8];
    for (int r = 0; r < 8; ++r) rows[r] = r < n ? "#" : "";
    auto desc = makeLevel({rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7]}, n, 0);
    // Coin cells along column 6, when asked for.
    for (int k = 0; k < pieces; ++k) desc.pieceGrid[6][k] = 1;
    // The perfect treasure is set to the number of coin cells, so the level asks for as many
    // pieces as column 6 holds. `piece1` and `piece2` are the steps at which the first and second
    // piece should show.
    desc.perfecttreasures = pieces;
    desc.piece1 = piece1;
    desc.piece2 = piece2;
    return desc;
}

// Counts the coin sparkles among the board's direct children. Both tests are needed: the cast
// drops other kinds of node at that z-order, and the z-order drops particle systems that are there
// for something else.
int sparkles(const GameLevel* board) {
    int n = 0;
    for (rv::Node* child : board->getChildren())
        n += dynamic_cast<rv::ParticleSystemQuad*>(child) && child->getLocalZOrder() == GameLevel::kCoinSparkleZ;
    return n;
}

// The shortest path possible: the game shows node 0, the turn passes after half a second, and a
// single right tap completes the path.
TEST_F(BoardPlayTest, OneNodePathCompletesOnTheFirstTap) {
    makeBoard(straightPath(1));
    seconds(1.0);
    double start = now();
    board->nextTileInPath(false);
    ASSERT_TRUE(waitForPlayerTurn());
    EXPECT_NEAR(now() - start, 0.5, 1e-6);
    // Showing node 0 moves the index on to 1, so reading 0 here proves that the hand-over rewinds
    // it for the player's taps.
    EXPECT_EQ(board->getPathIndex(), 0);
    tapCurrentNode();
    ASSERT_EQ(eventsNamed("PATH_COMPLETE").size(), 1u);
    EXPECT_TRUE(stats().isPlayerTurn());
    // There is no second node to reveal, so the step count stays at 1 and, unlike after an
    // ordinary right repeat, the player keeps the turn.
    EXPECT_EQ(board->getRevealedSteps(), 1);
    EXPECT_EQ(board->getPathIndex(), 0);
}

// On turn t the game shows t nodes, the first at once and the others at 0.5 s steps. Turn 3
// therefore glows at 0, 0.5 and 1.0 s and hands over at 1.5 s.
TEST_F(BoardPlayTest, ThreeNodePathPlaysThroughWithGlowsHalfASecondApart) {
    makeBoard(straightPath(3));
    seconds(1.0);
    const auto& path = board->getPath();
    std::vector<std::vector<double>> turns;
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        // The trace keeps growing over the turns, so the old count marks where this turn's glows
        // begin.
        size_t before = traced("glow").size();
        double start = now();
        gameTurn();
        auto glows = traced("glow");
        // This must stop the test on a mismatch, because the loop below indexes `turn` entries and
        // would run past the end if fewer glows were traced.
        ASSERT_EQ(glows.size() - before, static_cast<size_t>(turn));
        for (int i = 0; i < turn; ++i) {
            EXPECT_EQ(glows[before + i].second, cellOf(path[i].tile) + " full");
            EXPECT_NEAR(glows[before + i].first - start, 0.5 * i, 0.0015);
        }
        // The turn passes 0.5 s after the last node shown.
        EXPECT_NEAR(now() - start, 0.5 * turn, 1e-6);
        EXPECT_EQ(board->getRevealedSteps(), turn);
        EXPECT_TRUE(eventsNamed("PATH_COMPLETE").empty());
        repeatRevealed();
        // A right repeat before the end gives the turn back to the game with one more node
        // revealed. After turn 3 there is nothing more to reveal, and the path completes instead.
        if (turn < 3) {
            EXPECT_FALSE(stats().isPlayerTurn());
            EXPECT_EQ(board->getRevealedSteps(), turn + 1);
        }
    }
    ASSERT_EQ(eventsNamed("PATH_COMPLETE").size(), 1u);
    EXPECT_TRUE(stats().isPlayerTurn());
    // No step is left running after the hand-overs.
    size_t glows = traced("glow").size();
    // Three seconds would cover a whole further playback of the three nodes, which takes 1.5 s, so
    // a leftover timer would show up as extra glows.
    seconds(3.0);
    EXPECT_EQ(traced("glow").size(), glows);
}

TEST_F(BoardPlayTest, ADoubleNodeLightsBothTilesAtOnceAndTakesEitherFirst) {
    // Two nodes' worth of cells with one double gives a path of a single node that owns two tiles.
    makeBoard(nineCells(2, 1));
    ASSERT_EQ(board->getPath().size(), 1u);
    const PATH_NODE node = board->getPath()[0];
    ASSERT_NE(node.secondTile, nullptr);
    seconds(1.0);
    board->nextTileInPath(false);
    auto glows = traced("glow");
    ASSERT_EQ(glows.size(), 2u);
    // The times are compared exactly, since both tiles have to light in the same step and not
    // merely close together.
    EXPECT_EQ(glows[0].first, glows[1].first);
    EXPECT_EQ(glows[0].second, cellOf(node.tile) + " full");
    EXPECT_EQ(glows[1].second, cellOf(node.secondTile) + " full");
    ASSERT_TRUE(waitForPlayerTurn());
    EXPECT_TRUE(board->isDblTapNode());
    // The second tile is tapped first on purpose. It gets marked by itself, and the node must
    // still accept its partner afterwards, so the order of the two taps does not matter.
    EXPECT_TRUE(board->checkTile(node.secondTile));
    EXPECT_TRUE(node.secondTile->pushedIn());
    EXPECT_FALSE(node.tile->pushedIn());
    EXPECT_TRUE(board->checkTile(node.tile));
}

TEST_F(BoardPlayTest, AWrongTileIsNotMarked) {
    makeBoard(straightPath(3));
    seconds(1.0);
    gameTurn();
    // This tile is on the path but belongs to the next node, which shows that checkTile compares
    // with the current node and not with the path as a whole.
    RV_Tile* other = board->getPath()[1].tile;
    EXPECT_FALSE(board->checkTile(other));
    EXPECT_FALSE(other->pushedIn());
    // A tap that hits no tile arrives as null and counts as not matching. Neither failed check
    // moves the index, so node 0 is still accepted below.
    EXPECT_FALSE(board->checkTile(nullptr));
    EXPECT_TRUE(board->checkTile(board->getPath()[0].tile));
    EXPECT_TRUE(board->getPath()[0].tile->pushedIn());
}

TEST_F(BoardPlayTest, CoinPieceComesWithItsRevealedStep) {
    // The path has four nodes and one coin piece. Steps 2 and 3 are reached by a right repeat and
    // bring the piece. Step 1 is revealed from the start, so no advance ever reaches it, and step
    // 6 lies past the end of the path.
    struct Case {
        int piece1;
        int revealedAt;  // revealedSteps when the piece shows; 0 = never
    } cases[] = {{3, 3}, {1, 0}, {2, 2}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "piece1 " << c.piece1);
        makeBoard(straightPath(4, 1, c.piece1));
        seconds(1.0);
        RV_Tile* coinTile = board->getCoinPieces().at(0);
        int revealedAt = 0;
        while (eventsNamed("PATH_COMPLETE").empty()) {
            gameTurn();
            repeatRevealed();
            // Keeps the first step count at which the coin is present, as later turns would
            // otherwise overwrite it. It stays 0 when the piece never shows.
            if (!revealedAt && coinTile->hasCoin) revealedAt = board->getRevealedSteps();
        }
        EXPECT_EQ(revealedAt, c.revealedAt);
        EXPECT_EQ(board->getRevealedCoinPiece(), c.revealedAt ? 0 : -1);
        EXPECT_EQ(board->CoinIsLast(0), c.revealedAt != 0);
        layer->removeChild(board);
        // The loop above ends on a recorded PATH_COMPLETE, so an event left from this case would
        // end the next one before its first turn. The turn flag is put back too, because
        // completing a path leaves the turn with the player.
        events.clear();
        stats().isPlayerTurn(false);
    }
}

TEST_F(BoardPlayTest, RevealSparklesAfterPointFourSecondsOnlyOnAnUnstruckBoard) {
    for (bool struck : {false, true}) {
        SCOPED_TRACE(struck ? "after a strike" : "unstruck");
        makeBoard(straightPath(3, 1, 2));
        seconds(1.0);
        RV_Tile* coinTile = board->getCoinPieces().at(0);
        // The strike has to land before the piece is revealed, since it is the board's state
        // around the reveal that decides between sparkle and silence.
        if (struck) board->AddCrackLevel();
        gameTurn();
        size_t soundsBefore = traced("sound").size();
        float rotation = coinTile->coin->getRotation();
        repeatRevealed();  // reveals step 2, and with it the piece
        ASSERT_TRUE(coinTile->hasCoin);
        // At 60 frames a second, 23 frames are 0.383 s and the 24th reaches 0.4 s, so the two
        // checks pin the sparkle to that one frame.
        frames(23);
        EXPECT_EQ(sparkles(board), 0);
        frames(1);
        EXPECT_EQ(sparkles(board), struck ? 0 : 1);
        // Spun and brightened either way.
        EXPECT_NE(coinTile->coin->getRotation(), rotation);
        // This takes the time since the reveal to 0.9 s, by which the brightening has ended at
        // full white.
        seconds(0.5);
        EXPECT_EQ(coinTile->coin->getColor(), rv::Color3B(255, 255, 255));
        int coinSounds = 0;
        auto sounds = traced("sound");
        // Starts at the sounds traced after the reveal, so anything played during the game's turn
        // is not counted.
        for (size_t i = soundsBefore; i < sounds.size(); ++i)
            coinSounds += sounds[i].second.find("RV_SFX_Coin_Appear_01_alt_Shorter") != std::string::npos;
        EXPECT_EQ(coinSounds, struck ? 0 : 1);
        if (!struck) {
            rv::Node* sparkle = nullptr;
            for (rv::Node* child : board->getChildren())
                if (child->getLocalZOrder() == GameLevel::kCoinSparkleZ) sparkle = child;
            ASSERT_NE(sparkle, nullptr);
            EXPECT_EQ(sparkle->getPosition(), coinTile->getPosition());
        }
        layer->removeChild(board);
        stats().isPlayerTurn(false);
    }
}

// Two strikes are survivable: they add cracks and send the player back to node 0, while the reset
// removes the cracks and returns the path to its first step.
TEST_F(BoardPlayTest, StrikesStackCracksAndAResetClearsThem) {
    makeBoard(nineCells(4, 1));
    seconds(1.0);
    gameTurn();
    repeatRevealed();
    gameTurn();
    tapCurrentNode();
    // One right tap moves the index to 1, so that the 0 expected after a strike is a real rewind
    // and not just the starting value.
    EXPECT_EQ(board->getPathIndex(), 1);
    for (int strike = 1; strike <= 2; ++strike) {
        board->AddCrackLevel();
        EXPECT_EQ(board->getCrackLevel(), strike);
        EXPECT_EQ(board->getPathIndex(), 0);
        EXPECT_FALSE(board->isGameOver());
    }
    for (const auto& node : board->getPath())
        for (RV_Tile* tile : {node.tile, node.secondTile}) {
            if (!tile) continue;
            // The crack sprites carry one tag per strike: 1234 for the first, 1235 for the second,
            // 1236 for the third. Two strikes must leave the first two tags on both tiles of a
            // node, revealed or not, and the third absent.
            EXPECT_NE(tile->getChildByTag(1234), nullptr);
            EXPECT_NE(tile->getChildByTag(1235), nullptr);
            EXPECT_EQ(tile->getChildByTag(1236), nullptr);
            // A strike also puts the light out, which returns the sprite to glow frame 0.
            EXPECT_EQ(tile->getSpriteFrame(), tile->glowFrames[0].get());
        }
    EXPECT_TRUE(eventsNamed("GAME_OVER").empty());

    board->resetCurrentLevel();
    EXPECT_EQ(board->getCrackLevel(), 0);
    EXPECT_EQ(board->getRevealedSteps(), 1);
    EXPECT_EQ(board->getRevealedCoinPiece(), -1);
    for (const auto& node : board->getPath()) EXPECT_EQ(node.tile->getChildrenCount(), 0u);
    // The earlier turn ended with the player holding the turn, and the reset is not relied on to
    // change that, so it is given back to the game before the next playback.
    stats().isPlayerTurn(false);
    size_t before = traced("glow").size();
    gameTurn();
    const PATH_NODE& first = board->getPath()[0];
    auto glows = traced("glow");
    // A double first node traces two glows and a single one traces one, so the expected count
    // depends on which node the path starts with.
    ASSERT_EQ(glows.size() - before, first.secondTile ? 2u : 1u);
    EXPECT_EQ(glows[before].second, cellOf(first.tile) + " full");
}

TEST_F(BoardPlayTest, TheThirdStrikeEndsTheGameAndStopsPlayback) {
    makeBoard(straightPath(4));
    seconds(1.0);
    gameTurn();
    repeatRevealed();
    gameTurn();
    repeatRevealed();
    // The game is showing the three revealed nodes when the third strike lands.
    board->AddCrackLevel();
    // With two strikes counted, the next one is the last. They are added before the playback
    // starts so that the third can land in the middle of it.
    board->AddCrackLevel();
    board->clearClickedTiles();
    board->nextTileInPath(false);
    // One frame in, node 0 has been shown and the other two revealed nodes are still to come,
    // which is the moment when a strike has to cancel the pending steps.
    frames(1);
    board->AddCrackLevel();
    ASSERT_EQ(eventsNamed("GAME_OVER").size(), 1u);
    EXPECT_TRUE(board->isGameOver());
    for (const auto& node : board->getPath()) {
        EXPECT_NE(node.tile->getChildByTag(1234), nullptr);
        EXPECT_NE(node.tile->getChildByTag(1235), nullptr);
        EXPECT_NE(node.tile->getChildByTag(1236), nullptr);
    }
    size_t glows = traced("glow").size();
    // The interrupted playback would have needed 1.5 s in all. Three quiet seconds with the turn
    // still not passed show that neither its glows nor its hand-over survived.
    seconds(3.0);
    EXPECT_EQ(traced("glow").size(), glows);
    EXPECT_FALSE(stats().isPlayerTurn());
    // And a fresh game's turn shows nothing either, nor hands the turn back.
    board->nextTileInPath(false);
    seconds(2.0);
    EXPECT_EQ(traced("glow").size(), glows);
    EXPECT_FALSE(stats().isPlayerTurn());

    board->resetCurrentLevel();
    EXPECT_FALSE(board->isGameOver());
    gameTurn();
    // After the reset one step is revealed again, so a working playback adds exactly one glow to
    // the frozen count.
    EXPECT_EQ(traced("glow").size(), glows + 1);
}

TEST_F(BoardPlayTest, EagleReplaysFromTheCurrentNodeThenReports) {
    makeBoard(straightPath(6));
    seconds(1.0);
    // The count starts at 1 and grows by one with each right repeat, so four rounds leave five
    // revealed steps. The fifth playback then gives the player the turn.
    for (int turn = 0; turn < 4; ++turn) {
        gameTurn();
        repeatRevealed();
    }
    gameTurn();
    ASSERT_EQ(board->getRevealedSteps(), 5);
    tapCurrentNode();
    tapCurrentNode();
    ASSERT_EQ(board->getPathIndex(), 2);
    size_t before = traced("glow").size();
    double start = now();
    board->playPathFromCurrent();
    EXPECT_TRUE(eventsNamed("EAGLE_IDOL_DONE").empty());
    seconds(2.0);
    auto glows = traced("glow");
    // Two right taps put the index at 2, and with five steps revealed the replay covers nodes 2, 3
    // and 4.
    ASSERT_EQ(glows.size() - before, 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(glows[before + i].second, cellOf(board->getPath()[2 + i].tile) + " full");
        // Unlike the game's own turn, the replay waits half a second before its first node, so the
        // glows come at 0.5, 1.0 and 1.5 s. The report comes together with the last glow.
        EXPECT_NEAR(glows[before + i].first - start, 0.5 * (i + 1), 0.0015);
    }
    auto done = eventsNamed("EAGLE_IDOL_DONE");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0].time - start, 1.5, 1e-6);
    // The replay walks along the path but must put the index back, or the player's next tap would
    // be checked against the wrong node.
    EXPECT_EQ(board->getPathIndex(), 2);
    EXPECT_TRUE(stats().isPlayerTurn());
}

TEST_F(BoardPlayTest, EagleWithNothingLeftStillReportsButNotFromInsideTheCall) {
    makeBoard(straightPath(1));
    seconds(1.0);
    board->nextTileInPath(false);  // shows node 0: the index is now past the revealed nodes
    // Index and step count are both 1 here, so the range left to replay is empty.
    ASSERT_EQ(board->getPathIndex(), board->getRevealedSteps());
    size_t glows = traced("glow").size();
    board->playPathFromCurrent();
    // The caller locks input right after the call; the report must come later to unlock it.
    EXPECT_TRUE(eventsNamed("EAGLE_IDOL_DONE").empty());
    frames(1);
    EXPECT_EQ(eventsNamed("EAGLE_IDOL_DONE").size(), 1u);
    EXPECT_EQ(traced("glow").size(), glows);
}

TEST_F(BoardPlayTest, BatShowsTheCurrentNodeInThePlayersTurnWithoutMovingOn) {
    makeBoard(straightPath(3));
    seconds(1.0);
    gameTurn();
    repeatRevealed();
    gameTurn();
    tapCurrentNode();
    size_t before = traced("glow").size();
    // The hint lights the node at the current index straight away, which is node 1 after one right
    // tap, and leaves that index alone so the player still has to tap it.
    board->showNextTile();
    auto glows = traced("glow");
    ASSERT_EQ(glows.size(), before + 1);
    EXPECT_EQ(glows.back().second, cellOf(board->getPath()[1].tile) + " full");
    EXPECT_EQ(board->getPathIndex(), 1);
    board->showNextTilebyIndex(99);  // no such node: logged, nothing shown
    EXPECT_EQ(traced("glow").size(), before + 1);
}

TEST_F(BoardPlayTest, ClearingTakesThePressedMarksAndLightOff) {
    makeBoard(nineCells(4, 1));
    seconds(1.0);
    gameTurn();
    RV_Tile* tile = board->getPath()[0].tile;
    board->getTileSheet()->PlayGlowOnTile(tile, false);  // the press look
    EXPECT_TRUE(board->checkTile(tile));
    seconds(0.2);
    // Confirms that the press look is really on after 0.2 s; without this the frame check after
    // clearing could pass on a tile that never lit.
    EXPECT_NE(tile->getSpriteFrame(), tile->glowFrames[0].get());
    board->clearClickedTiles();
    for (const auto& node : board->getPath())
        for (RV_Tile* t : {node.tile, node.secondTile}) {
            if (!t) continue;
            EXPECT_FALSE(t->pushedIn());
            EXPECT_EQ(t->getSpriteFrame(), t->glowFrames[0].get());
        }
}

TEST_F(BoardPlayTest, DroppedCoinsShrinkAndCannotBeTaken) {
    // Two pieces due at steps 2 and 3. When the coins drop, the first has been revealed and the
    // second has not, and both must lose their coin.
    makeBoard(straightPath(3, 2, 2, 3));
    seconds(1.0);
    gameTurn();
    repeatRevealed();
    RV_Tile* revealed = board->getCoinPieces().at(0);
    ASSERT_TRUE(revealed->hasCoin);
    board->DropTheCoins();
    for (RV_Tile* coinTile : board->getCoinPieces()) EXPECT_FALSE(coinTile->hasCoin);
    seconds(0.5);
    for (RV_Tile* coinTile : board->getCoinPieces()) EXPECT_EQ(coinTile->getScale(), 0.f);
    // The pick-up is called directly on the piece that had been showing. With `hasCoin` gone it
    // must raise no grab event.
    revealed->PickUpCoin(true);
    EXPECT_TRUE(eventsNamed("COIN_PIECE_GRABBED").empty());
}

TEST_F(BoardPlayTest, APieceRevealedAfterAStrikeGrowsBackAndCanBeTaken) {
    struct Case {
        const char* name;
        bool snake;  // taken by the Snake by itself, else by a touch on the coin
    } cases[] = {{"touch", false}, {"snake", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set explicitly in both cases, so the touch case cannot have its coin taken by an active
        // Snake.
        stats().idols[3].active = c.snake;
        makeBoard(straightPath(4, 2, 2, 3));
        seconds(1.0);
        RV_Tile* first = board->getCoinPieces().at(0);
        RV_Tile* second = board->getCoinPieces().at(1);
        gameTurn();
        repeatRevealed();  // step 2 and the first piece
        gameTurn();
        // A wrong tap, as the game scene counts it.
        stats().isPlayerTurn(false);
        board->AddCrackLevel();
        board->DropTheCoins();
        seconds(0.5);
        ASSERT_EQ(second->getScale(), 0.f);
        // Empties the record so that just one grab is expected below; in the second case it also
        // discards the grab left from the first.
        events.clear();
        gameTurn();
        repeatRevealed();  // step 3 and the second piece
        EXPECT_TRUE(second->hasCoin);
        // The piece from step 3 counts as the last one even though the first was dropped and not
        // collected.
        EXPECT_TRUE(board->CoinIsLast(0));
        seconds(0.5);
        EXPECT_FLOAT_EQ(second->getScale(), GameTile::fullScale());
        EXPECT_EQ(second->coin->getColor(), rv::Color3B(255, 255, 255));
        EXPECT_EQ(first->getScale(), 0.f) << "the piece revealed before the strike stays dropped";
        EXPECT_FALSE(first->hasCoin);
        // The strike still stands, so this piece grows back and brightens without a sparkle.
        EXPECT_EQ(sparkles(board), 0);
        if (c.snake) {
            // Together with the 0.5 s above this makes 1.1 s since the reveal, just past the 1.0 s
            // after which the Snake takes a coin.
            seconds(0.6);
        } else {
            // The coin is touched in the player's turn, so the game's playback has to run out
            // first. Touch 0 then begins and ends at the centre of the piece's cell, going through
            // the real event dispatcher.
            gameTurn();
            auto* dispatcher = rv::Director::getInstance()->getEventDispatcher();
            rv::Vec2 at = board->cellWorldPosition(second->cellCol, second->cellRow);
            dispatcher->dispatchTouches(rv::EventTouch::EventCode::BEGAN, {{0, at}});
            dispatcher->dispatchTouches(rv::EventTouch::EventCode::ENDED, {{0, at}});
        }
        auto grabbed = eventsNamed("COIN_PIECE_GRABBED");
        ASSERT_EQ(grabbed.size(), 1u);
        EXPECT_EQ(grabbed[0].userData, second);
        EXPECT_FALSE(second->coin->isVisible());
        layer->removeChild(board);
        stats().isPlayerTurn(false);
    }
}

TEST_F(BoardPlayTest, APieceTakenBeforeTheCatsResetIsOfferedAgainOnItsGrownBackTile) {
    stats().idols[3].active = true;  // the Snake takes a revealed coin by itself
    makeBoard(straightPath(3, 1, 2));
    seconds(1.0);
    RV_Tile* coinTile = board->getCoinPieces().at(0);
    gameTurn();
    repeatRevealed();  // reveals step 2 and the piece, which the Snake takes
    // Long enough for the Snake, which takes the coin 1.0 s after the reveal. The piece is then
    // spent and hidden, the state the reset has to undo.
    seconds(1.5);
    ASSERT_EQ(eventsNamed("COIN_PIECE_GRABBED").size(), 1u);
    ASSERT_FALSE(coinTile->coin->isVisible());
    for (int strike = 0; strike < 3; ++strike) {
        board->AddCrackLevel();
        board->DropTheCoins();
    }
    board->resetCurrentLevel();
    seconds(0.5);
    ASSERT_EQ(coinTile->getScale(), 0.f) << "the reset leaves the dropped tiles down";
    stats().isPlayerTurn(false);
    gameTurn();
    EXPECT_FALSE(coinTile->hasCoin) << "not before its step comes round again";
    size_t soundsBefore = traced("sound").size();
    repeatRevealed();  // step 2 again
    EXPECT_EQ(board->getRevealedCoinPiece(), 0);
    EXPECT_TRUE(board->CoinIsLast(0));
    EXPECT_TRUE(coinTile->hasCoin);
    EXPECT_TRUE(coinTile->coin->isVisible());
    // The reset cleared the strikes, so the piece comes with its sparkle and sound.
    frames(24);
    EXPECT_EQ(sparkles(board), 1);
    // Six more frames make 30, or 0.5 s since the reveal, when the tile is back at full scale.
    frames(6);
    EXPECT_FLOAT_EQ(coinTile->getScale(), GameTile::fullScale());
    int coinSounds = 0;
    auto sounds = traced("sound");
    for (size_t i = soundsBefore; i < sounds.size(); ++i)
        coinSounds += sounds[i].second.find("RV_SFX_Coin_Appear_01_alt_Shorter") != std::string::npos;
    EXPECT_EQ(coinSounds, 1);
    seconds(0.6);
    auto grabbed = eventsNamed("COIN_PIECE_GRABBED");
    // The record was not cleared, so the grab from before the reset is still entry 0 and the new
    // one is entry 1.
    ASSERT_EQ(grabbed.size(), 2u);
    EXPECT_EQ(grabbed[1].userData, coinTile);
    EXPECT_FALSE(coinTile->coin->isVisible());
}

TEST_F(BoardPlayTest, RaisingTheWalkwayFillsHolesAndDroppedCoinsInColumnThree) {
    // Column 3: row 4 a hole, row 2 a bare coin cell, the other rows of the board placed stones.
    auto layout = makeLevel({"#..#...", "#..#...", "#..o...", "#..#...", "#......", "...#...", "...#...", "......."},
                            4, 0, 1);
    // A coin cell is left open on an untouched board, but filled once the board has a strike or
    // its coins were dropped. The rescued case separates the two: its crack level is 0 again, yet
    // row 2 must still be raised.
    struct Case {
        const char* name;
        int strikes;
        bool rescued;  // the coins dropped, then the Cat's reset cleared the strikes
        std::vector<int> rows;
    } cases[] = {{"clean", 0, false, {4}}, {"struck", 1, false, {2, 4}}, {"rescued", 3, true, {2, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeBoard(layout);
        for (int i = 0; i < c.strikes; ++i) board->AddCrackLevel();
        if (c.rescued) {
            board->DropTheCoins();
            board->resetCurrentLevel();
        }
        GameTile* sheet = board->getTileSheet();
        // Remembers the stones already there, so that only nodes added by the raise are looked at.
        std::set<rv::Node*> before(sheet->getChildren().begin(), sheet->getChildren().end());
        board->RaiseUnusedTiles();
        std::vector<int> rows;
        for (rv::Node* child : sheet->getChildren()) {
            if (before.count(child)) continue;
            for (int row = -1; row < 12; ++row) {
                float x, y;
                // The new sprites are traced back to rows by position: each candidate row of
                // column 3 is converted to sheet coordinates and compared with the child's place.
                sheet->convertHexCoordToSS(3, row, &x, &y);
                if (child->getPosition() == rv::Vec2(x, y)) rows.push_back(row);
            }
        }
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, c.rows);
        layer->removeChild(board);
    }
}

TEST_F(BoardPlayTest, NarrowScreensRaiseRowsBelowTheBoardToo) {
    // The width is set before the board is made, so the layout is built for the narrow screen from
    // the start.
    setVisibleWidth(576.f);
    makeBoard(straightPath(2));
    size_t children = board->getTileSheet()->getChildrenCount();
    board->RaiseUnusedTiles();
    // 754 / (108 x 576/760) rows: 9, so rows 7 and 8 below the board, plus the holes of rows
    // 0-6 in column 3 (all seven are holes here).
    EXPECT_EQ(board->getTileSheet()->getChildrenCount() - children, 9u);
}

}  // namespace
