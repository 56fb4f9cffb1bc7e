/*
 * Builds the game layer under chosen conditions and checks what stands in it at the start of play:
 * vines, chest, pedestals, idols, counters, the first state and the state dump. Visible width,
 * stats and level are set through the fixture before the layer is created, because its contents
 * depend on them from the first moment. Scenery is then found among the layer's children by the
 * frame it shows and compared with expected anchors, scales, positions and z orders. The vine
 * index outlives each layer, so the vine tests read it before creating one.
 */
#include <gtest/gtest.h>

#include <utility>

#include "BOT_NAMES.h"
#include "CustomEvents.h"
#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "InfoWindow.h"
#include "Pat.h"
#include "PlayerStats.h"
#include "TOP_NAMES.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/StateDump.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Adds a lookup by picture to the shared fixture, since vines, chest parts and pedestals are
// identified here by their frame rather than by a tag.
class GameLayerSceneryTest : public GameFixture {
  protected:
    // Children of the layer showing the named frame.
    static std::vector<rv::Sprite*> spritesShowing(rv::Node* parent, const std::string& frameName) {
        // Frames are compared by pointer below, which works as long as a sprite's frame is the
        // very object that the shared cache holds under this name.
        rv::SpriteFrame* frame = rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        std::vector<rv::Sprite*> out;
        for (rv::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<rv::Sprite*>(child);
            // A name the cache does not know gives a null frame, and without the middle test a
            // sprite that has no frame would match it. Instead the list stays empty and the
            // callers' count checks fail.
            if (sprite && frame && sprite->getSpriteFrame() == frame) out.push_back(sprite);
        }
        return out;
    }
};

// Needs no fixture, as the tables are static. Indices 5 and -1 lie just beyond the two ends and
// must give row 0 in both tables, name and offset alike, so top and bottom still belong together.
TEST(PlatformTables, IndicesOutsideTheTableGiveTheFirstRow) {
    struct Case {
        int index;
        const char* bottom;
        float bottomOffset;
        const char* top;
        float topOffset;
    };
    for (const Case& c : {Case{0, "platform0_bot.png", -0.5f, "platform0_top.png", 0.5f},
                          Case{1, "platform1_bot.png", -0.5f, "platform1_top.png", 0.5f},
                          Case{2, "platform2_bot.png", -0.01f, "platform2_top.png", -0.035f},
                          Case{4, "platform4_bot.png", -0.01f, "platform4_top.png", -0.035f},
                          Case{5, "platform0_bot.png", -0.5f, "platform0_top.png", 0.5f},
                          Case{-1, "platform0_bot.png", -0.5f, "platform0_top.png", 0.5f}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(BOT_NAMES::getNameFromInt(c.index), c.bottom);
        EXPECT_FLOAT_EQ(BOT_NAMES::getOffset(c.index), c.bottomOffset);
        EXPECT_EQ(TOP_NAMES::getNameFromInt(c.index), c.top);
        EXPECT_FLOAT_EQ(TOP_NAMES::getOffset(c.index), c.topOffset);
    }
}

TEST_F(GameLayerSceneryTest, VineFramesStepZeroThreeTwoOneZero) {
    // The index is shared by every layer of the process; start the cycle where it stands.
    const int first = GameLayer::nextVineIndex();
    // Tracks the cycle from whatever value earlier layers left. Starting at 2, the five layers
    // must show 2, 1, 0, 3 and 2, which covers the wrap and the return to the start.
    int expected = first;
    for (int n = 0; n < 5; ++n) {
        GameLayer* made = GameLayer::create();
        ASSERT_NE(made, nullptr);
        // The two counts together prove that both sides use the same index and that each vine is
        // added once.
        EXPECT_EQ(spritesShowing(made, "vine_left_" + std::to_string(expected) + ".png").size(), 1u);
        EXPECT_EQ(spritesShowing(made, "vine_right_" + std::to_string(expected) + ".png").size(), 1u);
        // Creating a layer steps the index down by one, with 0 wrapping to 3. The value read
        // afterwards is the one the next layer will show.
        expected = expected == 0 ? 3 : expected - 1;
        EXPECT_EQ(GameLayer::nextVineIndex(), expected);
    }
}

TEST_F(GameLayerSceneryTest, VineIndexCycleFromAFreshProcess) {
    // Walk the shared index back to 0 first, then the cycle is exactly 0, 3, 2, 1, 0.
    while (GameLayer::nextVineIndex() != 0) GameLayer::create();
    std::vector<int> seen;
    for (int n = 0; n < 5; ++n) {
        // Read before create(), which moves the index on; in the other order the list would begin
        // with 3.
        seen.push_back(GameLayer::nextVineIndex());
        GameLayer::create();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 2, 1, 0}));
}

// At 576 the view lacks 768 - 576 = 192 units, so the left vine stands at -192 / 2 = -96, while
// the right one keeps x = 768 at both widths.
TEST_F(GameLayerSceneryTest, LeftVineFollowsTheVisibleWidthRightVineStaysOnTheDesignEdge) {
    struct Case {
        float frameWidth;
        float leftX;
    };
    // The widths the screens are laid out for: at the narrowest the left vine moves left by half
    // of the width missing.
    for (const Case& c : {Case{768.f, 0.f}, Case{576.f, -96.f}}) {
        SCOPED_TRACE(c.frameWidth);
        setVisibleWidth(c.frameWidth);
        // Taken before create() for the same reason as in the cycle tests: afterwards the index
        // already names the next layer's vines and neither lookup would find a sprite.
        const int vine = GameLayer::nextVineIndex();
        GameLayer* made = GameLayer::create();
        ASSERT_NE(made, nullptr);
        auto left = spritesShowing(made, "vine_left_" + std::to_string(vine) + ".png");
        auto right = spritesShowing(made, "vine_right_" + std::to_string(vine) + ".png");
        // Fatal checks, because the position checks below read element 0 of each list.
        ASSERT_EQ(left.size(), 1u);
        ASSERT_EQ(right.size(), 1u);
        EXPECT_FLOAT_EQ(left[0]->getPositionX(), c.leftX);
        EXPECT_FLOAT_EQ(right[0]->getPositionX(), 768.f);
    }
}

TEST_F(GameLayerSceneryTest, ChestPedestalsAndIdolsStandWhereTheSceneIsDrawn) {
    // A narrower view, so that the centre and the pedestal scale are not the design ones.
    setVisibleWidth(640.f);
    // Set before the game starts, so that the layer has the Bat and Eagle nodes which the table
    // below looks up by tag.
    stats()->idols[1].available = stats()->idols[1].activeAtPlayStart = true;
    stats()->idols[4].available = stats()->idols[4].activeAtPlayStart = true;
    ASSERT_NE(startGame(), nullptr);
    rv::Director* director = rv::Director::getInstance();
    // The origin is added because the visible area need not begin at x = 0.
    const float cx = director->getVisibleSize().width / 2.f + director->getVisibleOrigin().x;
    // The divisor is 760, not the design width of 768. At a width of 640 and a content scale of 1,
    // s is about 0.842, which puts the left pedestal near 161.7 and the right one near 485.1.
    const float s = director->getVisibleSize().width / 760.f * director->getContentScaleFactor();

    struct Case {
        const char* what;
        rv::Node* node;
        rv::Vec2 anchor;
        float scale;
        rv::Vec2 position;
        int z;
    };
    // Gives null both when the frame is absent and when several sprites show it, so either case
    // ends at the null check in the loop, under the name of the piece.
    auto only = [&](const char* frame) -> rv::Node* {
        auto found = spritesShowing(layer, frame);
        return found.size() == 1 ? found[0] : nullptr;
    };
    auto pedestals = spritesShowing(layer, "pedestal_tall.png");
    ASSERT_EQ(pedestals.size(), 2u);
    // Both pedestals show the same frame and the order of children says nothing about sides, so
    // they are sorted by x to make element 0 the left one.
    if (pedestals[0]->getPositionX() > pedestals[1]->getPositionX()) std::swap(pedestals[0], pedestals[1]);
    // The z values layer the scene: the chest box (5) lies behind its lid (7) and ornament (8),
    // and the idols (8) are drawn over the pedestals (7). An idol shares its pedestal's y of 86,
    // but is anchored at its centre where the pedestal is anchored at its top edge.
    const Case cases[] = {
        {"chest box", only("Chest_Box.png"), {0.5f, 1.f}, 0.6f, {cx, 1015.f}, 5},
        {"chest lid", only("Chest_Lid.png"), {0.75f, 0.5f}, 0.6f, {cx + 34.f, 990.f}, 7},
        {"chest ornament", only("Chest_Bug.png"), {0.5f, 0.f}, 0.6f, {cx, 950.f}, 8},
        {"left pedestal", pedestals[0], {0.5f, 1.f}, 0.5f, {192.f * s, 86.f}, 7},
        {"right pedestal", pedestals[1], {0.5f, 1.f}, 0.5f, {576.f * s, 86.f}, 7},
        {"Bat", layer->getChildByTag(GameLayer::kBatIdolTag), {0.5f, 0.5f}, 0.4f, {586.f * s, 86.f}, 8},
        {"Eagle", layer->getChildByTag(GameLayer::kEagleIdolTag), {0.5f, 0.5f}, 0.4f, {192.f * s, 86.f}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->getAnchorPoint(), c.anchor);
        EXPECT_FLOAT_EQ(c.node->getScale(), c.scale);
        // The positions are products of rounded floats, so a small absolute tolerance is used here
        // instead of the tighter float comparison.
        EXPECT_NEAR(c.node->getPositionX(), c.position.x, 1e-3);
        EXPECT_NEAR(c.node->getPositionY(), c.position.y, 1e-3);
        EXPECT_EQ(c.node->getLocalZOrder(), c.z);
    }
    ASSERT_NE(layer->getPat(), nullptr);
    // One above the highest scenery value in the table, so the character and the counters are
    // drawn over chest and idols.
    EXPECT_EQ(layer->getPat()->getLocalZOrder(), 9);
    EXPECT_EQ(layer->getInfoWindow()->getLocalZOrder(), 9);
}

TEST_F(GameLayerSceneryTest, EntryDropsEarlierListenersAndShowsTheCounters) {
    bool oldListenerRan = false;
    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    // Registered before the layer exists; entering the game must remove it, or a tap would still
    // reach a listener from an earlier scene.
    events->addCustomEventListener(CustomEvents::kTileSelected,
                                   [&](rv::EventCustom*) { oldListenerRan = true; });
    stats()->numberOfCoinsCollected(42);
    stats()->levelsCompletedThisPlay(2);
    ASSERT_NE(startGame(), nullptr);
    events->dispatchCustomEvent(CustomEvents::kTileSelected, nullptr);
    EXPECT_FALSE(oldListenerRan);

    ASSERT_NE(layer->getInfoWindow(), nullptr);
    EXPECT_EQ(layer->getInfoWindow()->getCoinNum(), 42);
    ASSERT_NE(layer->getBoard(), nullptr);
    EXPECT_EQ(layer->getBoard()->getLocalZOrder(), 2);
}

TEST_F(GameLayerSceneryTest, FirstStateFollowsTheTutorialFlags) {
    TestLevel withPairsAndCoins;
    // The level offers a pair and a coin, so the double and coin lessons both have something to
    // teach and the flags alone decide between the cases.
    withPairsAndCoins.interactive = 4;
    withPairsAndCoins.doubletaps = 1;
    withPairsAndCoins.perfecttreasures = 1;
    withPairsAndCoins.piece1 = 2;
    withPairsAndCoins.rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,1,0,0,0,0,0", "0,0,0,0,0,0,0",
                              "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    withPairsAndCoins.coins = {"0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,1,0", "0,0,0,0,0,0,0",
                               "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    struct Case {
        bool active, single, dbl, coin, gator;
        int state;
    };
    // The order of precedence is single, double, coin. With idol 6 active the double lesson is
    // passed over, so the third case lands on the coin lesson although its double flag is set. The
    // last case shows that the general switch overrides the three lesson flags.
    for (const Case& c : {Case{true, true, true, true, false, GameLayer::TUTORIAL_SINGLE},
                          Case{true, false, true, true, false, GameLayer::TUTORIAL_DOUBLE},
                          Case{true, false, true, true, true, GameLayer::TUTORIAL_COIN},
                          Case{true, false, false, true, false, GameLayer::TUTORIAL_COIN},
                          Case{true, false, false, false, false, GameLayer::STARTING},
                          Case{false, true, true, true, false, GameLayer::STARTING}}) {
        SCOPED_TRACE(std::to_string(c.state));
        // Each case needs a new world, since the stats and the layer of the previous one would
        // otherwise carry over.
        resetWorld();
        useLevel(withPairsAndCoins);
        stats()->tutorialsActive(c.active);
        stats()->showSingleClickTutorial(c.single);
        stats()->showDoubleClickTutorial(c.dbl);
        stats()->showCoinClickTutorial(c.coin);
        stats()->idols[6].active = c.gator;
        ASSERT_NE(startGame(), nullptr);
        EXPECT_EQ(layer->getGameState(), c.state);
    }
}

// Level data whose every level was left out gives no board: the temple says so, and the pause
// button that leads home is still there.
TEST_F(GameLayerSceneryTest, NoUsableLevelSaysSoOnTheBoard) {
    TestLevel holes;
    holes.rows.assign(8, "0,0,0,0,0,0,0");  // no stone for the path: the loader leaves it out
    useLevel(holes);
    stats()->tutorialsActive(true);  // a new player: the first lesson would start, with nothing to teach on
    stats()->showSingleClickTutorial(true);
    ASSERT_NE(startGame(), nullptr);
    // Lets one update run without a board, so the checks also cover the first tick and not just
    // the construction.
    frame();
    EXPECT_EQ(layer->getBoard(), nullptr);
    std::string said;
    // Joins the text of the layer's direct label children, so the search does not depend on which
    // label holds the message; the joined text is printed on failure.
    for (rv::Node* child : layer->getChildren())
        if (auto* label = dynamic_cast<rv::Label*>(child)) said += label->getString();
    EXPECT_NE(said.find("No board can be laid here"), std::string::npos) << said;
    EXPECT_NE(layer->getChildByTag(GameLayer::kPauseButtonTag), nullptr);
    EXPECT_NE(layer->getGameState(), GameLayer::TUTORIAL_SINGLE) << "no lesson over the message";
}

TEST_F(GameLayerSceneryTest, DumpCarriesTheTurnStateAndTheBoard) {
    ASSERT_NE(startGame(), nullptr);
    // The layer enters in STARTING and moves to SHOWING_PATH on its first frame, which is the
    // state expected in the dump.
    frame();
    const std::string json = rv::StateDump::build(now(), "GameLayer");
    // The dump writes the state as its number, and 5 is SHOWING_PATH; renumbering the states
    // breaks this check.
    EXPECT_NE(json.find("\"gameState\":5"), std::string::npos) << json;
    EXPECT_NE(json.find("\"inputLocked\":false"), std::string::npos);
    EXPECT_NE(json.find("\"stats\":{"), std::string::npos);
    EXPECT_NE(json.find("\"pathIndex\""), std::string::npos);
    rv::Director::getInstance()->reset();  // the layer exits: no turn, no board, the stats stay
    // With the layer gone the dump must write null for the turn and the board, while the stats,
    // which do not belong to the layer, are still written.
    const std::string after = rv::StateDump::build(0, "none");
    EXPECT_NE(after.find("\"gameState\":null"), std::string::npos) << after;
    EXPECT_NE(after.find("\"board\":null"), std::string::npos);
    EXPECT_NE(after.find("\"stats\":{"), std::string::npos);
}

}  // namespace
