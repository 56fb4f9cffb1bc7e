/*
 * Checks when grabbing a coin piece pays gold, by playing one board under three conditions and
 * comparing the stats and the info window. Each round resets the world, starts a game and grabs
 * the piece by a tap or by its event.
 */
#include <gtest/gtest.h>

#include "CustomEvents.h"
#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "InfoWindow.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace {

class GameLayerCoinTest : public GameFixture {};

TEST_F(GameLayerCoinTest, CoinPiecesPayOnTheLastPieceOrAlwaysWithThePeacock) {
    TestLevel coins;
    coins.perfecttreasures = 1;
    coins.piece1 = 2;
    coins.coins = {"0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,1,0,0,0,0", "0,0,0,0,0,0,0",
                   "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    struct Case {
        bool peacock, revealed;
        int gold;
    };
    // The grab counts as one piece in all three cases. It pays 0 with one node revealed and no
    // active idol 8, but 3 once that idol is active or a second node is revealed.
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 3}, Case{false, true, 3}}) {
        SCOPED_TRACE(std::to_string(c.peacock) + std::to_string(c.revealed));
        // Without this reset, the idol and gold of the second case would carry over into the
        // third.
        resetWorld();
        useLevel(coins);
        stats()->idols[8].active = c.peacock;
        ASSERT_NE(startGame(), nullptr);
        ASSERT_TRUE(untilPlayerTurn());
        RV_Tile* coin = layer->getBoard()->getCoinPieces().at(0);
        if (c.revealed) {
            press(nodeTile(0));  // two nodes revealed: the piece shows
            frame();
            ASSERT_TRUE(untilPlayerTurn());
            press(coin);
        } else {
            rv::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                CustomEvents::kCoinPieceGrabbed, coin);
        }
        frame();
        EXPECT_EQ(layer->getCoinPiecesGrabbed(), 1);
        EXPECT_EQ(stats()->numberOfCoinsCollected(), c.gold);
        EXPECT_EQ(stats()->maxGoldEarned(), c.gold);
        runFor(1.0);
        EXPECT_EQ(layer->getInfoWindow()->getCoinNum(), c.gold);
    }
}

}  // namespace
