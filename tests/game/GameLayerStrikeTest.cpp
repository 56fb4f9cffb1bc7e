/*
 * Plays wrong taps on a running board and checks their consequences: cracks, falling rocks, the
 * shake, the replay, the strike marks and the end of the game at the third strike. Each test
 * starts a game, repeats the path until enough nodes are revealed, then taps a wrong tile and
 * advances one frame, on which the strike is judged. The trace lines record glows and events, so a
 * replay is measured by counting glows after the trace was cleared. Idol 5, the Elephant, takes
 * the first wrong tap of a play without a strike when it is armed.
 */
#include <gtest/gtest.h>

#include <map>

#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "Pat.h"
#include "PlayerStats.h"
#include "StrikeMarks.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// The helpers need a started game. They tap one tile per node, so they suit levels whose path has
// no pairs.
class GameLayerStrikeTest : public GameFixture {
  protected:
    GameLevel* board() { return layer->getBoard(); }

    // Repeats the revealed nodes right until `revealed` nodes are revealed and the player's turn
    // waits at node 0.
    void revealUpTo(int revealed) {
        // A fatal check inside a helper ends just the helper, not the test that called it, so the
        // caller's own checks go on from there.
        ASSERT_TRUE(untilPlayerTurn());
        // Repeating the whole shown path reveals one node more. For revealUpTo(3) the taps are
        // node 0, then nodes 0 and 1. The argument must not exceed the path length, as repeating
        // the full path completes the board.
        for (int shown = 1; shown < revealed; ++shown) {
            for (int i = 0; i < shown; ++i) {
                press(nodeTile(i));
                // One frame per tap, because of several taps in the same frame just the oldest is
                // judged.
                frame();
            }
            ASSERT_TRUE(untilPlayerTurn());
        }
    }
    // A wrong tap on the current node.
    void fail() {
        // Null when no tile fits, which can happen on a short path, so it is checked before the
        // press.
        RV_Tile* wrong = tileNotInNode(pathIndex());
        ASSERT_NE(wrong, nullptr);
        press(wrong);
        frame();
    }
    // Cracks add up on a tile, one child per level under consecutive tags: after two strikes tags
    // 1234 and 1235 are present and the count is 2.
    static int crackCount(RV_Tile* tile) {
        int n = 0;
        for (int level = 0; level < 3; ++level)
            if (tile->getChildByTag(1234 + level)) ++n;
        return n;
    }
    // Effects of an earlier strike may still be among the children, so a test with several strikes
    // compares counts from before and after the tap.
    int particlesAtZ(int z) {
        int n = 0;
        for (rv::Node* child : layer->getChildren())
            if (dynamic_cast<rv::ParticleSystemQuad*>(child) && child->getLocalZOrder() == z) ++n;
        return n;
    }
};

TEST_F(GameLayerStrikeTest, StrikesCrackReplayFromTheStartAndTheThirdEndsTheGame) {
    ASSERT_NE(startGame(), nullptr);
    revealUpTo(2);

    for (int strike = 1; strike <= 3; ++strike) {
        SCOPED_TRACE(strike);
        // The first node right, the second wrong: the replay must start from node 0 again.
        press(nodeTile(0));
        frame();
        ASSERT_EQ(pathIndex(), 1);
        // Cleared on every round, so that the glows counted below belong to this strike's replay.
        traceLines.clear();
        const int rocksBefore = particlesAtZ(1), dustBefore = particlesAtZ(3);
        fail();
        EXPECT_EQ(board()->getCrackLevel(), strike);
        EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);
        EXPECT_FALSE(stats()->isPlayerTurn());
        // The cracks go on every tile of the path, including nodes that have not been revealed
        // yet.
        for (int i = 0; i < pathLength(); ++i) EXPECT_EQ(crackCount(nodeTile(i)), strike);
        EXPECT_EQ(layer->getPat()->getState(), PAT_PANIC);
        // Every strike drops the rocks, the third included (after "GAME_OVER" was handled).
        EXPECT_EQ(particlesAtZ(1) - rocksBefore, 16);
        EXPECT_EQ(particlesAtZ(3) - dustBefore, 4);

        // The state reads SHOWING_PATH after the third strike too, so what tells the end of the
        // game apart is the event, the locked input and the replay that never comes.
        if (strike < 3) {
            EXPECT_TRUE(traced("event GAME_OVER").empty());
            ASSERT_TRUE(untilPlayerTurn());
            const auto glows = traced("glow");
            ASSERT_EQ(glows.size(), 2u);  // both revealed nodes, from the first
            EXPECT_EQ(pathIndex(), 0);
        } else {
            EXPECT_EQ(traced("event GAME_OVER").size(), 1u);
            EXPECT_TRUE(layer->isInputLocked());
            // The wait has to run out: the turn does not come back, and the empty glow list
            // confirms that no node was shown meanwhile.
            EXPECT_FALSE(untilPlayerTurn(5.0));
            EXPECT_TRUE(traced("glow").empty());
        }
    }
}

TEST_F(GameLayerStrikeTest, StrikeShakesTheLayerAndPutsItBack) {
    ASSERT_NE(startGame(), nullptr);
    revealUpTo(1);
    fail();
    bool moved = false;
    // Looks at the position after each frame, since a single sample could catch the shake as it
    // passes through the origin.
    for (int i = 0; i < 50; ++i) {
        frame();
        if (layer->getPosition() != rv::Vec2(0.f, 0.f)) moved = true;
    }
    EXPECT_TRUE(moved);
    runFor(0.5);
    // Compared exactly: a remainder of the shake would leave the whole scene displaced.
    EXPECT_EQ(layer->getPosition(), rv::Vec2(0.f, 0.f));
}

TEST_F(GameLayerStrikeTest, RockFallsFollowTheScreenEdges) {
    ASSERT_NE(startGame(), nullptr);
    revealUpTo(1);
    fail();
    // (x, y) -> rotation of the effects placed there: the bottom and right edges are the top
    // effects turned over.
    std::map<std::pair<int, int>, std::pair<int, float>> seen;
    for (rv::Node* child : layer->getChildren()) {
        if (!dynamic_cast<rv::ParticleSystemQuad*>(child)) continue;
        const int z = child->getLocalZOrder();
        // Only the effects at these two depths belong to the rock fall: the rocks at 1 and the
        // dust at 3.
        if (z != 1 && z != 3) continue;
        // Positions are cut to whole numbers to serve as keys, and a place seen for the first time
        // starts with a count of 0.
        auto& entry = seen[{int(child->getPositionX()), int(child->getPositionY())}];
        entry.first += 1;
        entry.second = child->getRotation();
    }
    // Eight places carry two effects and the four edge middles carry one, 8 * 2 + 4 = 20 in all,
    // which agrees with the 16 rocks and 4 dust clouds counted per strike.
    const std::map<std::pair<int, int>, std::pair<int, float>> expected = {
        {{120, 936}, {2, 0.f}},   {{612, 936}, {2, 0.f}},  {{384, 936}, {1, 0.f}},   {{612, 88}, {2, 180.f}},
        {{120, 88}, {2, 180.f}},  {{384, 88}, {1, 180.f}}, {{768, 236}, {2, 180.f}}, {{768, 770}, {2, 180.f}},
        {{768, 512}, {1, 180.f}}, {{0, 770}, {2, 0.f}},    {{0, 236}, {2, 0.f}},     {{0, 512}, {1, 0.f}},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(GameLayerStrikeTest, ElephantAbsorbsOneStrikeAndTheReplayStartsAtTheFailedNode) {
    // Four nodes, so that a wrong tile is still unpressed when the player fails at node 2.
    TestLevel four;
    four.interactive = 4;
    four.rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,0,0,1,0,0,0", "0,0,0,0,0,0,0",
                 "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    useLevel(four);
    // Sets just the play-start flag; the active flag has to be derived from it when the game is
    // entered.
    stats()->idols[5].activeAtPlayStart = true;
    ASSERT_NE(startGame(), nullptr);
    EXPECT_TRUE(stats()->idols[5].active);  // re-armed on entry
    revealUpTo(3);

    press(nodeTile(0));
    frame();
    press(nodeTile(1));
    frame();
    ASSERT_EQ(pathIndex(), 2);
    traceLines.clear();
    fail();
    EXPECT_EQ(board()->getCrackLevel(), 0);
    EXPECT_FALSE(stats()->idols[5].active);
    // The index stays at the failed node while the game replays from there, and returns to 0 when
    // the player's turn begins.
    EXPECT_EQ(pathIndex(), 2);
    for (int i = 0; i < pathLength(); ++i) EXPECT_EQ(crackCount(nodeTile(i)), 0);
    EXPECT_NE(layer->getPat()->getState(), PAT_PANIC);
    EXPECT_EQ(particlesAtZ(1), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::SHOWING_PATH);

    ASSERT_TRUE(untilPlayerTurn());
    EXPECT_EQ(traced("glow").size(), 1u);  // only node 2 is shown again
    EXPECT_EQ(pathIndex(), 0);

    // The next three failures count as strikes 1 to 3.
    for (int strike = 1; strike <= 3; ++strike) {
        // Each of these failures happens at node 0, where every replay leaves the index.
        fail();
        EXPECT_EQ(board()->getCrackLevel(), strike);
        if (strike < 3) {
            ASSERT_TRUE(untilPlayerTurn());
        }
    }
    // The trace was last cleared before the absorbed blow, so the count also shows that this blow
    // raised no event.
    EXPECT_EQ(traced("event GAME_OVER").size(), 1u);
}

// The strikes left, beside the counters: one mark cracks on the frame of each counted strike,
// from the right; the Elephant's mark stands at the right end and holds its blow.
TEST_F(GameLayerStrikeTest, TheMarksCrackOneByOneAndTheElephantsHolds) {
    TestLevel four;
    four.interactive = 4;
    four.rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,0,0,1,0,0,0", "0,0,0,0,0,0,0",
                 "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    rv::SpriteFrameCache* frames = rv::SpriteFrameCache::getInstance();
    rv::SpriteFrame* whole = frames->getSpriteFrameByName("strikeMark.png");
    rv::SpriteFrame* cracked = frames->getSpriteFrameByName("strikeMark_cracked.png");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(cracked, nullptr);
    for (bool elephant : {false, true}) {
        SCOPED_TRACE(elephant ? "with the Elephant" : "without the Elephant");
        // Both passes start from a new world, so no cracked mark or spent guard of the first
        // reaches the second.
        resetWorld();
        useLevel(four);
        stats()->idols[5].activeAtPlayStart = elephant;
        ASSERT_NE(startGame(), nullptr);
        StrikeMarks* marks = layer->getStrikeMarks();
        ASSERT_NE(marks, nullptr);
        // Marks crack from the highest index down. With three marks, one strike cracks mark 2 and
        // two strikes crack marks 1 and 2, which is the test i >= kMarks - n.
        auto expectCracked = [&](int n) {
            EXPECT_EQ(marks->crackedMarks(), n);
            for (int i = 0; i < StrikeMarks::kMarks; ++i)
                EXPECT_EQ(marks->mark(i)->getSpriteFrame(), i >= StrikeMarks::kMarks - n ? cracked : whole)
                    << "mark " << i << " at " << n << " strikes";
        };
        expectCracked(0);
        EXPECT_EQ(marks->showsGuard(), elephant);
        EXPECT_FALSE(marks->guardHolding());
        if (elephant) {
            // The Elephant's mark is the one at the right end, where the marks are anchored.
            ASSERT_NE(marks->guardMark(), nullptr);
            EXPECT_TRUE(marks->guardMark()->isVisible());
            EXPECT_EQ(marks->guardMark()->getPositionX(), 0.f);
            // The guard sits at x = 0, so the last ordinary mark must have a negative x to stand
            // to its left.
            EXPECT_LT(marks->mark(StrikeMarks::kMarks - 1)->getPositionX(), 0.f);
        }
        revealUpTo(2);
        if (elephant) {
            fail();
            EXPECT_EQ(board()->getCrackLevel(), 0);
            EXPECT_TRUE(marks->guardHolding());
            expectCracked(0);
            runFor(1.0);  // its flash is over: the grey of a spent idol
            EXPECT_EQ(marks->guardMark()->getColor(),
                      rv::Color3B(StrikeMarks::kHeldGrey, StrikeMarks::kHeldGrey, StrikeMarks::kHeldGrey));
            EXPECT_EQ(marks->guardMark()->getSpriteFrame(),
                      frames->getSpriteFrameByName("strikeMark_guard.png"));
            // The absorbed blow still costs the turn, so the replay has to finish before the
            // counted strikes begin.
            ASSERT_TRUE(untilPlayerTurn());
        }
        for (int strike = 1; strike <= 3; ++strike) {
            fail();
            expectCracked(strike);
            // Once the guard has taken its blow it stays spent through the later strikes; without
            // the Elephant it never holds one.
            EXPECT_EQ(marks->guardHolding(), elephant);
            if (strike < 3) {
                ASSERT_TRUE(untilPlayerTurn());
            }
        }
        // One event per pass, which relies on the trace of the first pass being gone after
        // resetWorld().
        EXPECT_EQ(traced("event GAME_OVER").size(), 1u);
    }
}

TEST_F(GameLayerStrikeTest, ElephantIsReArmedFromThePlayStartFlagOnEveryEntry) {
    for (bool armed : {false, true}) {
        resetWorld();
        // Starts from the opposite of the expected value, so the check passes only if entry writes
        // the flag in both directions, clearing it as well as setting it.
        stats()->idols[5].active = !armed;
        stats()->idols[5].activeAtPlayStart = armed;
        ASSERT_NE(startGame(), nullptr);
        EXPECT_EQ(stats()->idols[5].active, armed);
    }
}

}  // namespace
