// The tile sheet and its tiles: what each type makes, the upright overlay, glows, cracks, coins,
// the hit rectangle and the touch handling through the real dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BoardFixture.h"
#include "GameTile.h"
#include "engine/events/EventTouch.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"

namespace {

using boardtest::BoardTest;

// The tests build tiles on a fresh sheet and watch how they behave as frames pass. SetUp hangs the
// sheet on the fixture's layer, tests create tiles through it, and touches go in as batches that
// begin and end one frame apart. Results are read back from the nodes, from the recorded events
// and from the trace lines. Tests that expect a touch to count first let the tile finish growing,
// because onTile maps points through the tile's scale, and then hand the turn to the player.
class GameTileTest : public BoardTest {
protected:
    // The base SetUp has to run first, since the layer that receives the sheet belongs to the base
    // fixture. A failed assertion here also keeps the test body from running with a null sheet.
    void SetUp() override {
        BoardTest::SetUp();
        sheet = GameTile::create("gameSheet.png");
        ASSERT_NE(sheet, nullptr);
        layer->addChild(sheet, 3);
    }

    // Returns the cached frame object itself, so the tests compare frames by pointer and not by
    // their contents.
    rv::SpriteFrame* frame(const std::string& name) {
        return rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    // One batch of touches beginning together, ended on the next frame.
    void touch(const std::vector<rv::Vec2>& points) {
        // Each touch takes its index as id, so the ENDED batch carries the same ids as the BEGAN
        // batch. The order of the points is kept, which the test of the first two touches depends
        // on.
        std::vector<rv::TouchInput::Point> batch;
        for (size_t i = 0; i < points.size(); ++i) batch.push_back({static_cast<int>(i), points[i]});
        auto* dispatcher = rv::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouches(rv::EventTouch::EventCode::BEGAN, batch);
        frames(1);
        // Ending the touches at the same points leaves none open when a test calls this again for
        // its next case.
        dispatcher->dispatchTouches(rv::EventTouch::EventCode::ENDED, batch);
    }

    // A point given in the tile's own space, in world coordinates.
    static rv::Vec2 onTile(RV_Tile* tile, float x, float y) { return tile->convertToWorldSpace(rv::Vec2(x, y)); }

    // The layer takes the sheet as a child in SetUp, so this pointer only borrows it and the tests
    // never free it.
    GameTile* sheet = nullptr;
};

// Walks the types through one cell and sorts them into three groups: 0 to 4 give a glowing overlay
// on a stone, 6 to 11 a coin tile, and the rest (5 and 12 to 15) plain dirt. Dirt still adds a
// node to the sheet, but the call returns null for it.
TEST_F(GameTileTest, EachTypeMakesItsTile) {
    for (int type = 0; type <= 15; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        size_t before = sheet->getChildrenCount();
        RV_Tile* tile = sheet->createTileofTypeAtLoc(type, 2, 3, false);
        ASSERT_EQ(sheet->getChildrenCount(), before + 1);
        rv::Node* added = sheet->getChildren().back();
        // The last child need not be the newest, because the list can be ordered by z. The highest
        // order of arrival identifies the node just added.
        for (rv::Node* child : sheet->getChildren())
            if (child->getOrderOfArrival() > added->getOrderOfArrival()) added = child;
        float x, y;
        sheet->convertHexCoordToSS(2, 3, &x, &y);
        EXPECT_EQ(added->getPosition(), rv::Vec2(x, y));
        if (type <= 4) {
            ASSERT_NE(tile, nullptr);
            // For a stone type the call returns the overlay, while the node placed on the sheet is
            // the stone that carries it.
            EXPECT_EQ(tile->getParent(), added);
            EXPECT_EQ(added->getLocalZOrder(), GameTile::kStoneZ);
            EXPECT_FALSE(tile->isCoinTile);
            EXPECT_EQ(tile->tileType, type);
            ASSERT_EQ(tile->glowFrames.size(), 8u);
            // The glow rises and falls again: type 2 runs glow_20, 21, 22, 23, 23, 22, 21, 20.
            // Ending on the frame it started from means a full glow leaves the tile looking as it
            // did at rest.
            const int order[8] = {0, 1, 2, 3, 3, 2, 1, 0};
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(tile->glowFrames[i].get(), frame("glow_" + std::to_string(type) + std::to_string(order[i]) + ".png"));
            EXPECT_EQ(tile->getSpriteFrame(), frame("glow_" + std::to_string(type) + "0.png"));
            ASSERT_EQ(tile->crackFrames.size(), 3u);
            EXPECT_EQ(tile->crackFrames[2].get(), frame("crack_2.png"));
        } else if (type >= 6 && type <= 11) {
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile, added);
            EXPECT_EQ(added->getLocalZOrder(), GameTile::kCoinTileZ);
            EXPECT_TRUE(tile->isCoinTile);
            EXPECT_FALSE(tile->hasCoin);
            // A coin tile is not turned at random as a stone is.
            EXPECT_EQ(tile->getRotation(), 0.f);
            ASSERT_NE(tile->coin, nullptr);
            EXPECT_EQ(tile->coin->getParent(), tile);
            EXPECT_EQ(tile->coin->getLocalZOrder(), GameTile::kCoinZ);
            // Coin frames count from zero while coin types start at 6, so type 6 shows coin_00 and
            // type 11 shows coin_05.
            EXPECT_EQ(tile->coin->getSpriteFrame(), frame("coin_0" + std::to_string(type - 6) + ".png"));
            // The coin starts out darkened; revealing it with ClickCoin brings it to full white.
            EXPECT_EQ(tile->coin->getColor(), rv::Color3B(75, 75, 75));
            int cracks = 0;
            // The comparison adds 0 or 1 per child, which counts the cracks by their z order
            // without needing their tags.
            for (rv::Node* child : tile->getChildren()) cracks += child->getLocalZOrder() == GameTile::kCrackZ;
            EXPECT_EQ(cracks, 2);
        } else {
            EXPECT_EQ(tile, nullptr);
            EXPECT_EQ(added->getLocalZOrder(), GameTile::kStoneZ);
            auto* dirt = dynamic_cast<rv::Sprite*>(added);
            ASSERT_NE(dirt, nullptr);
            bool isDirt = false;
            // The dirt picture may be any of five, so the test accepts whichever was picked.
            for (int d = 0; d < 5; ++d) isDirt |= dirt->getSpriteFrame() == frame("dirt_" + std::to_string(d) + ".png");
            EXPECT_TRUE(isDirt);
        }
    }
}

TEST_F(GameTileTest, TilesGrowAndTheSymbolStandsUpright) {
    RV_Tile* tile = nullptr;
    // Enough tiles that several stone rotations come up.
    for (int i = 0; i < 12; ++i) {
        // Taking i modulo 5 keeps to the stone types, where the returned tile has a stone as its
        // parent.
        tile = sheet->createTileofTypeAtLoc(i % 5, i % 7, i % 8, false);
        rv::Node* stone = tile->getParent();
        EXPECT_EQ(stone->getScale(), 0.f);
        EXPECT_EQ(tile->getScale(), 0.f);
        // Stones turn in steps of 60 degrees, which maps a hexagon onto itself, so the outline
        // still fits its cell.
        EXPECT_EQ(std::fmod(stone->getRotation(), 60.f), 0.f);
        // The overlay's own turn cancels that of its parent. With a stone at 120, the overlay may
        // stand at -120 or at 240, and both sums leave no remainder.
        EXPECT_EQ(std::fmod(tile->getRotation() + stone->getRotation(), 360.f), 0.f);
        EXPECT_EQ(tile->getPosition(), rv::Vec2(63, 54));
    }
    seconds(1.0);
    // The stone ends at the width ratio, about 1.0105. The overlay ends at 1 because it inherits
    // its parent's scale; giving it the ratio too would apply it twice.
    EXPECT_FLOAT_EQ(tile->getParent()->getScale(), 768.f / 760.f);
    EXPECT_FLOAT_EQ(tile->getScale(), 1.f);
}

TEST_F(GameTileTest, CracksStackAndReset) {
    RV_Tile* tile = sheet->createTileofTypeAtLoc(1, 0, 0, false);
    tile->AddCrackLevel(0);
    tile->AddCrackLevel(1);
    // A crack's tag is 1234 plus its level, so levels 0 and 1 are found at 1234 and 1235, and 1236
    // stays free.
    ASSERT_NE(tile->getChildByTag(1234), nullptr);
    ASSERT_NE(tile->getChildByTag(1235), nullptr);
    EXPECT_EQ(tile->getChildByTag(1236), nullptr);
    auto* second = dynamic_cast<rv::Sprite*>(tile->getChildByTag(1235));
    EXPECT_EQ(second->getSpriteFrame(), frame("crack_1.png"));
    EXPECT_EQ(second->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(second->getScale(), 0.95f);
    size_t children = tile->getChildrenCount();
    tile->AddCrackLevel(3);  // no such crack: refused, logged
    EXPECT_EQ(tile->getChildrenCount(), children);
    EXPECT_FALSE(traced("log").empty());
    tile->resetCrackLevels();
    // An overlay has no children besides its cracks, so a reset leaves it empty.
    EXPECT_EQ(tile->getChildrenCount(), 0u);
}

TEST_F(GameTileTest, GlowIsFullInTheGamesTurnOrForcedAndAPressInThePlayers) {
    RV_Tile* tile = sheet->createTileofTypeAtLoc(2, 4, 5, false);
    seconds(1.0);
    // Nobody has handed the turn to the player yet, so an unforced call plays the full glow.
    sheet->PlayGlowOnTile(tile, false);
    frames(1);
    EXPECT_EQ(tile->getSpriteFrame(), frame("glow_20.png"));
    // Four frames in all come to at most 0.067 s, which is still short of 0.1 s, where the third
    // picture would start.
    frames(3);  // 0.05 s per frame: the second frame shows from 0.05 s
    EXPECT_EQ(tile->getSpriteFrame(), frame("glow_21.png"));
    seconds(0.4);
    EXPECT_EQ(tile->getSpriteFrame(), frame("glow_20.png"));
    EXPECT_EQ(sheet->glowAnimation->getFrames().size(), 8u);
    // Eight frames of 0.05 s each.
    EXPECT_FLOAT_EQ(sheet->glowAnimation->getDuration(), 0.4f);

    stats().isPlayerTurn(true);
    sheet->PlayGlowOnTile(tile, false);
    ASSERT_TRUE(sheet->pressAnimation);
    // The press uses four frames in 0.12 s, so 0.03 s each: the rising half without the way back.
    // That is why the tile is left on glow_23.
    EXPECT_EQ(sheet->pressAnimation->getFrames().size(), 4u);
    EXPECT_NEAR(sheet->pressAnimation->getDuration(), 0.12f, 1e-6f);
    seconds(0.5);
    EXPECT_EQ(tile->getSpriteFrame(), frame("glow_23.png"));  // stays lit until the board resets it

    // The turn still belongs to the player here, so it is the forced flag that brings back the
    // full glow.
    sheet->PlayGlowOnTile(tile, true);
    seconds(0.5);
    EXPECT_EQ(tile->getSpriteFrame(), frame("glow_20.png"));

    auto glows = traced("glow");
    // Each trace line holds column, row and kind. The exact count also shows that no call glowed
    // twice.
    ASSERT_EQ(glows.size(), 3u);
    EXPECT_EQ(glows[0].second, "4 5 full");
    EXPECT_EQ(glows[1].second, "4 5 press");
    EXPECT_EQ(glows[2].second, "4 5 full");
}

TEST_F(GameTileTest, GlowIgnoresPlainSpritesAndNull) {
    auto* plain = rv::Sprite::createWithSpriteFrameName("tile_0.png");
    sheet->addChild(plain);
    sheet->PlayGlowOnTile(plain, true);
    sheet->PlayGlowOnTile(nullptr, true);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(traced("glow").empty());
    // The glow animation is still unset, so the two ignored calls returned before building it.
    EXPECT_FALSE(sheet->glowAnimation);
}

// The rectangle starts 25 in from the left and from the bottom but runs to the full width and
// height. A point 10 from the left edge therefore misses, while one 10 from the right edge hits.
TEST_F(GameTileTest, HitRectangleCutsOnlyTheLeftAndBottom) {
    RV_Tile* tile = sheet->createTileofTypeAtLoc(0, 3, 3, false);
    seconds(1.0);
    stats().isPlayerTurn(true);
    const rv::Size size = tile->getContentSize();
    // A tile narrower than this could push the points near the right edge into the strip cut from
    // the left, and the cases would no longer tell the sides apart.
    ASSERT_GT(size.width, 50.f);
    struct Case {
        float x, y;
        bool selects;
    } cases[] = {
        {10.f, size.height / 2, false},               // 10 inside the left edge
        {size.width - 10.f, size.height / 2, true},   // 10 inside the right edge
        {size.width / 2, 10.f, false},                // 10 inside the bottom
        {size.width / 2, size.height - 10.f, true},   // 10 inside the top
        {25.f, 25.f, true},                           // the corner counts
        {size.width, size.height, true},              // and so does the far corner
        {size.width + 2.f, size.height / 2, false},
    };
    for (const auto& c : cases) {
        // The counts below are per case, so selections from the previous touch must not carry
        // over.
        events.clear();
        touch({onTile(tile, c.x, c.y)});
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        auto selected = eventsNamed("TILE_SELECTED");
        ASSERT_EQ(selected.size(), c.selects ? 1u : 0u);
        if (c.selects) {
            EXPECT_EQ(selected[0].userData, tile);
        }
    }
}

TEST_F(GameTileTest, OnlyTheFirstTwoTouchesOfABatchCount) {
    RV_Tile* tile = sheet->createTileofTypeAtLoc(0, 1, 1, false);
    seconds(1.0);
    stats().isPlayerTurn(true);
    // Both points are taken after the tile has grown; at scale 0 they would fall on the same spot.
    rv::Vec2 in = onTile(tile, 63, 54), out = onTile(tile, 200, 200);
    // The limit counts touches in the batch, not hits: two misses followed by a hit select
    // nothing, since both places are already used up.
    struct Case {
        std::vector<rv::Vec2> touches;
        size_t selections;
    } cases[] = {
        {{in, in, in}, 2u},    // two touches on one tile select it twice; the third is not looked at
        {{out, out, in}, 0u},
        {{out, in, in}, 1u},
        {{in}, 1u},
    };
    for (const auto& c : cases) {
        events.clear();
        touch(c.touches);
        EXPECT_EQ(eventsNamed("TILE_SELECTED").size(), c.selections);
    }
}

TEST_F(GameTileTest, NothingIsSelectedInTheGamesTurnOrWhenPressed) {
    RV_Tile* tile = sheet->createTileofTypeAtLoc(0, 1, 1, false);
    seconds(1.0);
    touch({onTile(tile, 63, 54)});
    EXPECT_TRUE(eventsNamed("TILE_SELECTED").empty());
    stats().isPlayerTurn(true);
    // A pressed tile refuses touches even in the player's turn, until it is released again.
    tile->pushedIn(true);
    touch({onTile(tile, 63, 54)});
    EXPECT_TRUE(eventsNamed("TILE_SELECTED").empty());
    tile->pushedIn(false);
    touch({onTile(tile, 63, 54)});
    // The events are not cleared in this test, so a total of one also proves that the two earlier
    // touches added nothing.
    EXPECT_EQ(eventsNamed("TILE_SELECTED").size(), 1u);
}

TEST_F(GameTileTest, EveryTileUnderATouchSeesIt) {
    // Touches are not consumed: two tiles stacked at the same cell both answer.
    RV_Tile* a = sheet->createTileofTypeAtLoc(0, 2, 2, false);
    RV_Tile* b = sheet->createTileofTypeAtLoc(1, 2, 2, false);
    seconds(1.0);
    stats().isPlayerTurn(true);
    touch({onTile(a, 63, 54)});
    auto selected = eventsNamed("TILE_SELECTED");
    ASSERT_EQ(selected.size(), 2u);
    // The order of the two answers is left open. Different senders, each of them a or b, can only
    // mean that both tiles answered.
    EXPECT_NE(selected[0].userData, selected[1].userData);
    for (const auto& e : selected) EXPECT_TRUE(e.userData == a || e.userData == b);
}

TEST_F(GameTileTest, ACoinIsTakenOnlyOnceRevealedAndOnlyOnce) {
    RV_Tile* coinTile = sheet->createTileofTypeAtLoc(7, 5, 2, false);
    seconds(1.0);
    stats().isPlayerTurn(true);
    touch({onTile(coinTile, 63, 54)});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(coinTile->coin->isVisible());

    float startAngle = coinTile->coin->getRotation();
    // ClickCoin starts the reveal, and the test sets hasCoin itself to make the coin available.
    coinTile->ClickCoin();
    coinTile->hasCoin = true;
    seconds(0.5);
    EXPECT_EQ(coinTile->coin->getColor(), rv::Color3B(255, 255, 255));
    // A spin of many turns in the half second, not the short way round.
    EXPECT_GT(coinTile->coin->getRotation() - startAngle, 4000.f);

    stats().isPlayerTurn(false);
    touch({onTile(coinTile, 63, 54)});
    EXPECT_TRUE(events.empty());
    stats().isPlayerTurn(true);
    // Both touches of the batch are looked at, but the first takes the coin, so the second finds
    // nothing and there is one event.
    touch({onTile(coinTile, 63, 54), onTile(coinTile, 63, 54)});
    auto grabbed = eventsNamed("COIN_PIECE_GRABBED");
    ASSERT_EQ(grabbed.size(), 1u);
    EXPECT_EQ(grabbed[0].userData, coinTile);
    EXPECT_FALSE(coinTile->coin->isVisible());
    EXPECT_TRUE(eventsNamed("TILE_SELECTED").empty());
    touch({onTile(coinTile, 63, 54)});
    EXPECT_EQ(eventsNamed("COIN_PIECE_GRABBED").size(), 1u);
}

TEST_F(GameTileTest, PickUpWithoutNotifyTakesQuietly) {
    RV_Tile* coinTile = sheet->createTileofTypeAtLoc(6, 5, 2, false);
    // With hasCoin false the call leaves the coin showing and sends no event, even though it was
    // asked to notify.
    coinTile->PickUpCoin(true);  // nothing revealed: nothing happens
    EXPECT_TRUE(coinTile->coin->isVisible());
    coinTile->hasCoin = true;
    // Passing false suppresses the event alone; the coin is still cleared and hidden.
    coinTile->PickUpCoin(false);
    EXPECT_FALSE(coinTile->hasCoin);
    EXPECT_FALSE(coinTile->coin->isVisible());
    EXPECT_TRUE(events.empty());
}

TEST_F(GameTileTest, TheSnakeTakesARevealedCoinOneSecondAfterTheReveal) {
    for (bool snake : {false, true}) {
        SCOPED_TRACE(snake ? "snake" : "no snake");
        events.clear();
        // Set before the reveal, because this flag decides whether the coin gets taken without a
        // touch.
        stats().idols[3].active = snake;
        RV_Tile* coinTile = sheet->createTileofTypeAtLoc(6, 0, 4, false);
        coinTile->ClickCoin();
        coinTile->hasCoin = true;
        double start = now();
        // Stops just short of the full second, so a grab that came early would already show here.
        seconds(0.99);
        EXPECT_TRUE(events.empty());
        seconds(0.5);
        auto grabbed = eventsNamed("COIN_PIECE_GRABBED");
        if (snake) {
            ASSERT_EQ(grabbed.size(), 1u);
            EXPECT_NEAR(grabbed[0].time - start, 1.0, 1e-6);
            // In the second pass the first pass's tile still lies on the same cell with its coin,
            // so the sender must be the new tile.
            EXPECT_EQ(grabbed[0].userData, coinTile);
        } else {
            EXPECT_TRUE(grabbed.empty());
            EXPECT_TRUE(coinTile->hasCoin);
        }
    }
}

TEST_F(GameTileTest, ShakeMovesStonesAndDirtButNotCoinTiles) {
    RV_Tile* overlay = sheet->createTileofTypeAtLoc(0, 1, 1, false);
    sheet->createTileofTypeAtLoc(14, 2, 1, false);
    RV_Tile* coinTile = sheet->createTileofTypeAtLoc(6, 3, 1, false);
    seconds(1.0);
    std::vector<rv::Vec2> home;
    // Positions are stored in child order, which the indexes below rely on: 0 is the stone, 1 the
    // dirt and 2 the coin tile.
    for (rv::Node* child : sheet->getChildren()) home.push_back(child->getPosition());
    sheet->ShakeThem();
    bool stoneMoved = false, dirtMoved = false;
    for (int f = 0; f < 50; ++f) {
        frames(1);
        // Checked on every frame, because a coin tile that jumped and came back would pass a
        // single check at the end. Stone and dirt need to be seen away from home just once.
        EXPECT_EQ(coinTile->getPosition(), home[2]);
        stoneMoved |= overlay->getParent()->getPosition() != home[0];
        dirtMoved |= sheet->getChildren()[1]->getPosition() != home[1];
    }
    EXPECT_TRUE(stoneMoved);
    EXPECT_TRUE(dirtMoved);
    seconds(0.5);
    // After about 1.3 s the shake is over and each node must be exactly where it began, with no
    // drift left behind.
    for (size_t i = 0; i < home.size(); ++i) EXPECT_EQ(sheet->getChildren()[i]->getPosition(), home[i]);
}

TEST_F(GameTileTest, UnknownFrameNamesGiveNullWithALogLine) {
    EXPECT_EQ(RV_Tile::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(RV_Tile::createWithSpriteFrame(nullptr), nullptr);
    bool logged = false;
    // Other lines may be logged as well, so the test searches for the message instead of comparing
    // a whole line.
    for (const auto& [t, line] : traced("log")) logged |= line.find("Invalid spriteFrameName: no_such_frame.png") != std::string::npos;
    EXPECT_TRUE(logged);
    RV_Tile* known = RV_Tile::createWithSpriteFrameName("glow_00.png");
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->getSpriteFrame(), frame("glow_00.png"));
}

}  // namespace
