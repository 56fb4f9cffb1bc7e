// The Cat's rescue: on the first game over of a board the Cat rises, shines, the screen goes
// white and the board starts again, its coin pieces coming back as the path reaches them; a
// second game over on the same board ends the play.
#include <gtest/gtest.h>

#include <vector>

#include "ChestFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "PlayerStats.h"
#include "StrikeMarks.h"
#include "TurnCue.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

namespace {

// Adds a clock to the chest fixture: a test stores the moment of the game over in `t0` and then
// steps through the rescue by seconds since that moment.
class CatRescueTest : public ChestFixture {
  protected:
    // Runs the game up to `t` seconds after `t0`, whatever the time is now. Calls must come in
    // rising order, as the clock cannot go back.
    void at(double t) { runFor(t0 + t - now()); }
    // Gives null when no child has the tag, which is how the tests check that a part of the rescue
    // has not appeared yet or has been removed.
    rv::Node* child(int tag) const { return layer->getChildByTag(tag); }
    double t0 = 0;
};

// The rescue's timeline after the game over: the Cat rises until 2.0 s, the light and the sound
// start there, the screen is fully white at 3.5 s, and at 4.0 s everything is removed and the
// board restarts.
TEST_F(CatRescueTest, FirstGameOverResetsTheBoardSecondEndsThePlay) {
    own(kCat);
    // Any count other than zero will do; it is read again after the rescue to show that restarting
    // the board does not restart the play.
    stats()->levelsCompletedThisPlay(4);
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(strikeOut());
    t0 = now();
    const float cx = rv::Director::getInstance()->getVisibleSize().width / 2.f;

    // The Cat is spent as soon as the rescue begins, while the record of its being active at the
    // start of the play stays as it was.
    EXPECT_FALSE(stats()->idols[kCat].active);
    EXPECT_TRUE(stats()->idols[kCat].activeAtPlayStart);
    EXPECT_TRUE(layer->isCatUsed());
    EXPECT_NE(child(GameLayer::kGameOverBackdropTag), nullptr);
    EXPECT_NE(child(GameLayer::kGameOverVineTag), nullptr);
    // The game over sound belongs to a final loss, so a rescue must not play it.
    EXPECT_TRUE(traced("sound tracked event:/SFX/HUD/RV_SFX_Game_Over").empty());

    rv::Node* pedestal = child(GameLayer::kCatPedestalTag);
    auto* cat = dynamic_cast<rv::Sprite*>(child(GameLayer::kCatIdolTag));
    ASSERT_NE(pedestal, nullptr);
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(showsFrame(dynamic_cast<rv::Sprite*>(pedestal), "pedestal_tall.png"));
    EXPECT_TRUE(showsFrame(cat, "Idol_Cat.png"));
    // Anchored at its top middle, the pedestal has its position on its upper edge. That is why it
    // and the Cat can share the same height all the way, from -84 to 456.
    EXPECT_EQ(pedestal->getAnchorPoint(), rv::Vec2(0.5f, 1.f));
    EXPECT_EQ(pedestal->getLocalZOrder(), 14);
    EXPECT_EQ(cat->getLocalZOrder(), 16);
    EXPECT_EQ(cat->getPosition(), rv::Vec2(cx + 4.f, -84.f));

    at(1.0);
    EXPECT_NEAR(pedestal->getPositionY(), -84.f, 1e-3);
    // One frame before the rise ends there must be no beams and no sound, which ties both to the
    // 2.0 s mark.
    at(2.0 - kFrame);
    EXPECT_EQ(child(GameLayer::kLightBeamsTag), nullptr);
    EXPECT_TRUE(traced("sound oneshot event:/SFX/TREASURE/RV_SFX_Cat_Idol_01_alt2").empty());
    at(2.0);
    EXPECT_NEAR(pedestal->getPositionY(), 456.f, 1e-3);
    EXPECT_NEAR(cat->getPositionY(), 456.f, 1e-3);
    auto* beams = dynamic_cast<rv::Sprite*>(child(GameLayer::kLightBeamsTag));
    auto* orb = dynamic_cast<rv::Sprite*>(child(GameLayer::kYellowOrbTag));
    auto* white = dynamic_cast<rv::Sprite*>(child(GameLayer::kWhiteScreenTag));
    ASSERT_NE(beams, nullptr);
    ASSERT_NE(orb, nullptr);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(beams->getPosition(), cat->getPosition());
    EXPECT_EQ(orb->getPosition(), cat->getPosition());
    // The layers run from pedestal 14 through beams 15 and Cat 16 to the white screen 17, so the
    // light shines from behind the Cat and the white covers them all.
    EXPECT_EQ(beams->getLocalZOrder(), 15);
    EXPECT_EQ(white->getLocalZOrder(), 17);
    EXPECT_EQ(orb->getOpacity(), 215);
    EXPECT_EQ(traced("sound oneshot event:/SFX/TREASURE/RV_SFX_Cat_Idol_01_alt2").size(), 1u);

    at(2.75);
    // The white screen exists from 2.0 s but is still clear at 2.75 s; it has to go from 0 to 255
    // by 3.5 s.
    EXPECT_EQ(white->getOpacity(), 0);
    EXPECT_NEAR(orb->getScale(), 5.5f, 1e-3);
    at(3.0);
    EXPECT_NEAR(beams->getScale(), 3.f, 1e-4);
    EXPECT_NEAR(beams->getRotation(), 90.f, 0.5f);
    at(3.5);
    EXPECT_EQ(white->getOpacity(), 255);
    EXPECT_NEAR(orb->getScale(), 3.5f, 1e-3);

    at(4.0 - kFrame);
    // The board keeps its three cracks until the last frame under the white, so the player does
    // not see them vanish.
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 3);
    // Cleared one frame before the restart, so the single STARTING line expected below can come
    // only from the rescue.
    traceLines.clear();
    at(4.0);
    for (int tag : {GameLayer::kWhiteScreenTag, GameLayer::kLightBeamsTag, GameLayer::kYellowOrbTag,
                    GameLayer::kCatIdolTag, GameLayer::kGameOverVineTag, GameLayer::kGameOverBackdropTag,
                    GameLayer::kCatPedestalTag})
        EXPECT_EQ(child(tag), nullptr) << tag;
    EXPECT_EQ(child(GameLayer::kGameOverMenuTag), nullptr) << "a rescue shows no buttons";
    EXPECT_EQ(traced("state 1 STARTING").size(), 1u) << "the board starts over";
    EXPECT_FALSE(layer->isInputLocked());
    EXPECT_FALSE(stats()->isPlayerTurn());
    // The Cat is active again after the restart, so this flag alone cannot decide whether a rescue
    // is due: the second game over below has to end the play although it is still true.
    EXPECT_TRUE(stats()->idols[kCat].active);
    EXPECT_EQ(layer->getBoard()->getCrackLevel(), 0);
    EXPECT_FALSE(layer->getBoard()->isGameOver());
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), 4);

    // The board is played again from its start; losing it again ends the play.
    traceLines.clear();
    ASSERT_TRUE(strikeOut());
    t0 = now();
    EXPECT_EQ(child(GameLayer::kCatIdolTag), nullptr);
    EXPECT_NE(child(GameLayer::kGameOverMenuTag), nullptr);
    EXPECT_EQ(traced("sound tracked event:/SFX/HUD/RV_SFX_Game_Over").size(), 1u);
    EXPECT_TRUE(stats()->idols[kCat].active) << "the Cat is not spent again";
    // Runs past the full 4 s of a rescue, to show that none begins late and that the menu stays.
    at(5.0);
    EXPECT_EQ(child(GameLayer::kCatIdolTag), nullptr);
    EXPECT_NE(child(GameLayer::kGameOverMenuTag), nullptr);
}

// The rescue gives the board back whole: every strike mark, the Elephant's too, and the turn cue
// that the game over took away.
TEST_F(CatRescueTest, TheStrikeMarksAndTheCueComeBackWithTheBoard) {
    own(kCat);
    own(kElephant);
    ASSERT_NE(startGame(), nullptr);
    StrikeMarks* marks = layer->getStrikeMarks();
    TurnCue* cue = layer->getTurnCue();
    ASSERT_NE(marks, nullptr);
    ASSERT_NE(cue, nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    // A tile outside the current node is a wrong tap. With the Elephant owned it goes to the guard
    // mark, so the three ordinary marks are all still there for strikeOut to use up.
    pressNode(tileNotInNode(pathIndex()));  // the Elephant's blow
    frame();
    EXPECT_TRUE(marks->guardHolding());
    ASSERT_TRUE(strikeOut());
    t0 = now();
    EXPECT_EQ(marks->crackedMarks(), StrikeMarks::kMarks);
    EXPECT_TRUE(marks->guardHolding());
    EXPECT_FALSE(cue->isShown());

    traceLines.clear();
    at(4.0);
    EXPECT_EQ(marks->crackedMarks(), 0);
    EXPECT_TRUE(marks->showsGuard());
    EXPECT_FALSE(marks->guardHolding());
    EXPECT_TRUE(cue->isShown());
    EXPECT_FALSE(cue->saysPlayerTurn());
    // One cue line since the game over means the cue was brought back once, and its text is the
    // one for the game's turn, as the board starts by showing the path.
    ASSERT_EQ(traced("cue").size(), 1u);
    EXPECT_NE(traced("cue")[0].find("cue watch"), std::string::npos);
    runFor(0.5);  // the marks grow back in
    for (int i = 0; i < StrikeMarks::kMarks; ++i)
        EXPECT_FLOAT_EQ(marks->mark(i)->getScale(), StrikeMarks::kMarkScale);
    EXPECT_EQ(marks->guardMark()->getColor(), rv::Color3B(255, 255, 255));
}

TEST_F(CatRescueTest, BatAndEagleSpentBeforeTheRescueAreBackAndLookSwitchedOn) {
    own(kCat);
    own(kBat);
    own(kEagle);
    ASSERT_NE(startGame(), nullptr);
    // The pointers are kept through the rescue, so the colour checks at the end look at the very
    // sprites that were greyed.
    auto* bat = dynamic_cast<rv::Sprite*>(child(GameLayer::kBatIdolTag));
    auto* eagle = dynamic_cast<rv::Sprite*>(child(GameLayer::kEagleIdolTag));
    ASSERT_NE(bat, nullptr);
    ASSERT_NE(eagle, nullptr);
    const rv::Color3B grey(95, 95, 95);

    ASSERT_TRUE(untilPlayerTurn());
    pressNode(bat);
    pressNode(eagle);
    // The Eagle's replay holds the input lock until it reports that it is done. Waiting for the
    // unlock keeps the coming strikes from being swallowed.
    ASSERT_TRUE(runUntil([&] { return !layer->isInputLocked(); }, 5.0));
    for (int id : {kBat, kEagle}) EXPECT_FALSE(stats()->idols[id].active) << id;
    EXPECT_EQ(bat->getColor(), grey);
    EXPECT_EQ(eagle->getColor(), grey);

    ASSERT_TRUE(strikeOut());
    t0 = now();
    at(4.0);
    // The restart gives back the idols spent on this board, and their sprites must follow from
    // grey to white, or a usable idol would look used up.
    for (int id : {kBat, kEagle}) EXPECT_TRUE(stats()->idols[id].active) << id;
    EXPECT_EQ(bat->getColor(), rv::Color3B::WHITE);
    EXPECT_EQ(eagle->getColor(), rv::Color3B::WHITE);

    // Back on, the Bat works once more on the replayed board.
    ASSERT_TRUE(untilPlayerTurn());
    traceLines.clear();
    pressNode(bat);
    // Proves that the Bat is truly usable and not just coloured so: the press spends it again and
    // lights one tile.
    EXPECT_FALSE(stats()->idols[kBat].active);
    EXPECT_EQ(bat->getColor(), grey);
    EXPECT_EQ(traced("glow").size(), 1u);
}

TEST_F(CatRescueTest, CoinPiecesComeBackWithTheReplayedPathAndPay) {
    // Two half coins (one whole coin each with the Peacock), shown at the second and third step.
    TestLevel coins;
    coins.perfecttreasures = 2;
    coins.piece1 = 2;
    coins.piece2 = 3;
    // The two pieces lie at opposite ends of one row, well apart, so a press on one cannot land on
    // the other.
    coins.coins = {"0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "1,0,0,0,0,0,1",
                   "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    struct Case {
        const char* name;
        int idol;  // owned besides the Cat; -1 for none
    } cases[] = {{"tap", -1}, {"peacock", PlayerStats::kPeacock}, {"snake", PlayerStats::kSnake}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test, so the world, with its idols and gold, is built anew for each
        // before the level and the idols are set.
        resetWorld();
        useLevel(coins);
        own(kCat);
        if (c.idol >= 0) own(c.idol);
        ASSERT_NE(startGame(), nullptr);
        ASSERT_TRUE(strikeOut());
        runFor(4.0);  // the rescue's reset
        GameLevel* board = layer->getBoard();
        ASSERT_EQ(board->getCrackLevel(), 0);
        const std::vector<RV_Tile*> pieces = board->getCoinPieces();
        ASSERT_EQ(pieces.size(), 2u);
        for (RV_Tile* piece : pieces) {
            EXPECT_EQ(piece->getScale(), 0.f) << "dropped by the strikes";
            // With the Peacock both pieces have type 6, whole coins. Otherwise they are the two
            // halves, type 7 for the first and 8 for the second.
            EXPECT_EQ(piece->tileType, c.idol == PlayerStats::kPeacock ? 6 : 7 + (piece == pieces[1]));
        }

        int gold = 0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            SCOPED_TRACE(k);
            RV_Tile* piece = pieces[k];
            ASSERT_TRUE(untilPlayerTurn());
            EXPECT_FALSE(piece->hasCoin);
            // The right tap on the last revealed step reveals the next one, and with it piece k.
            const int revealed = board->getRevealedSteps();
            // The whole revealed path is repeated from node 0: one tap for the first piece, at
            // step 2, and two taps for the second, at step 3.
            for (int i = 0; i < revealed; ++i) {
                pressNode(nodeTile(i));
                frame();
            }
            ASSERT_EQ(board->getRevealedSteps(), revealed + 1);
            EXPECT_TRUE(piece->hasCoin);
            runFor(0.5);
            EXPECT_FLOAT_EQ(piece->getScale(), GameTile::fullScale()) << "grown back";
            EXPECT_TRUE(piece->isVisible());
            EXPECT_TRUE(piece->coin->isVisible());
            EXPECT_EQ(piece->coin->getColor(), rv::Color3B(255, 255, 255));

            if (c.idol == PlayerStats::kSnake) {
                runFor(0.6);  // taken by itself 1.0 s after the reveal
            } else {
                // Without the Snake a revealed piece must wait for the player, so half a second
                // later the count is still what it was before this piece.
                EXPECT_EQ(layer->getCoinPiecesGrabbed(), int(k));
                ASSERT_TRUE(untilPlayerTurn());
                pressNode(piece);
            }
            EXPECT_FALSE(piece->hasCoin);
            EXPECT_FALSE(piece->coin->isVisible());
            EXPECT_EQ(layer->getCoinPiecesGrabbed(), int(k) + 1);
            // The last piece pays the perfect treasure; with the Peacock every piece does.
            if (k + 1 == pieces.size() || c.idol == PlayerStats::kPeacock) gold += stats()->perfectTreasureValue();
            // For two halves the gold stays 0 after the first piece and the full value arrives
            // with the second. With the Peacock it grows by that value at both.
            EXPECT_EQ(stats()->numberOfCoinsCollected(), gold);
            EXPECT_EQ(stats()->maxGoldEarned(), gold);
        }
        EXPECT_EQ(gold, (c.idol == PlayerStats::kPeacock ? 2 : 1) * stats()->perfectTreasureValue());
    }
}

}  // namespace
