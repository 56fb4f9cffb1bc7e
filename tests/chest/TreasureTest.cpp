// The chest after a completed board: the lid and light timeline, the draw of the treasure and
// what each treasure is worth, the gold credit at 2.2 s and the explorer's reaction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ChestFixture.h"
#include "GameLayer.h"
#include "InfoWindow.h"
#include "Pat.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"
#include "engine/scene/Sprite.h"
#include "support/Python.h"

namespace {

// Opens the chest on a started board and follows it on the test clock, comparing sprites, stats,
// sounds and the save file with what is expected at set moments. A test records t0 when the chest
// opens, and at() runs on to a time counted from it, so the times passed to at() must rise within
// a test. The draw is steered through lrand48: a seed is chosen whose first draw has the wanted
// remainder, and the chest then consumes the same sequence. The save tests also compare gold in
// memory with gold in the file, which move at different moments.
class TreasureTest : public ChestFixture {
  protected:
    // A running board whose chest is opened now (the tick is left to run beside it, as in play).
    void openChest() {
        ASSERT_NE(startGame(), nullptr);
        frame();
        t0 = now();
        layer->openTreasure();
    }
    // Runs until `t` seconds after the chest was opened.
    void at(double t) { runFor(t0 + t - now()); }
    // Null both when no child has the tag and when that child is no sprite, so comparing with
    // nullptr serves as the check for absence.
    rv::Sprite* child(int tag) const { return dynamic_cast<rv::Sprite*>(layer->getChildByTag(tag)); }
    // Clock reading at the opening. at() runs only the time still left: after at(0.5), at(0.7)
    // runs another 0.2 s.
    double t0 = 0;
};

TEST_F(TreasureTest, LidOpensLightShinesAndFades) {
    openChest();
    rv::Director* director = rv::Director::getInstance();
    const float cx = director->getVisibleSize().width / 2.f;
    rv::Node* lid = nullptr;
    // The lid is picked out by z-order and frame instead of by tag. The loop does not stop at a
    // match, so the last matching child would win.
    for (rv::Node* c : layer->getChildren())
        if (c->getLocalZOrder() == 7 && showsFrame(dynamic_cast<rv::Sprite*>(c), "Chest_Lid.png")) lid = c;
    ASSERT_NE(lid, nullptr);
    // Taken before the lid moves, because its rise is checked as 100 above this height.
    const float lidY = lid->getPositionY();

    // Checking kFrame before a moment and again at it pins the change to a single frame; the same
    // pairing is used for the later steps.
    at(0.2 - kFrame);
    EXPECT_EQ(child(GameLayer::kLightBeamsTag), nullptr);
    at(0.2);
    EXPECT_NEAR(lid->getRotation(), 30.f, 1e-3);
    rv::Sprite* beams = child(GameLayer::kLightBeamsTag);
    rv::Sprite* orb = child(GameLayer::kYellowOrbTag);
    ASSERT_NE(beams, nullptr);
    ASSERT_NE(orb, nullptr);
    EXPECT_TRUE(showsFrame(beams, "LIGHT_BEAMS.png"));
    EXPECT_TRUE(showsFrame(orb, "ORB_YELLOW.png"));
    EXPECT_EQ(beams->getLocalZOrder(), 6);
    EXPECT_EQ(beams->getPosition(), rv::Vec2(cx, 990.f));
    EXPECT_EQ(orb->getPosition(), rv::Vec2(cx, 990.f));
    EXPECT_EQ(orb->getOpacity(), 215);

    at(0.5);
    EXPECT_NEAR(lid->getPositionY(), lidY + 100.f, 1e-3);
    EXPECT_TRUE(lid->isVisible());
    at(0.7);
    EXPECT_NEAR(orb->getScale(), 5.5f, 1e-3);
    EXPECT_EQ(orb->getOpacity(), 0);
    EXPECT_EQ(beams->getOpacity(), 255);
    // From 0.2 s to 0.7 s is half a second, and 0.5 x 90 gives 45. The tolerance of half a degree
    // allows about 5.6 ms of turning.
    EXPECT_NEAR(beams->getRotation(), 45.f, 0.5f);  // 90 degrees a second since 0.2 s
    at(0.8 - kFrame);
    EXPECT_TRUE(lid->isVisible());
    at(0.8);
    EXPECT_FALSE(lid->isVisible());
    at(1.0);
    EXPECT_EQ(beams->getOpacity(), 0);
    // The faded light stays until the credit takes it away.
    at(2.2 - kFrame);
    // From here on the light is looked up by tag again, because beams and orb may no longer point
    // to live nodes once the credit has removed them.
    EXPECT_NE(child(GameLayer::kLightBeamsTag), nullptr);
    at(2.2);
    EXPECT_EQ(child(GameLayer::kLightBeamsTag), nullptr);
    EXPECT_EQ(child(GameLayer::kYellowOrbTag), nullptr);
}

// The order matters: the values index the frames array in the draw test, so BLACK must stay 0,
// COIN 1 and GEM 2.
enum Kind { BLACK, COIN, GEM };

struct TreasureCase {
    const char* name;
    long r;                  // the chest's first draw, mod 100
    std::vector<int> owned;  // idols owned and switched on
    Kind kind;
    // Expected credit with the idol bonuses already applied; 0 for the black coin, which pays
    // nothing.
    int gold;
};

// WithParamInterface adds GetParam() to a fixture that already has its own base class.
class TreasureDrawTest : public TreasureTest, public ::testing::WithParamInterface<TreasureCase> {};

TEST_P(TreasureDrawTest, DrawDecidesTreasureWorthAndReaction) {
    const TreasureCase& c = GetParam();
    // The idols are given before the board starts, so it starts with them switched on.
    for (int id : c.owned) own(id);
    ASSERT_NE(startGame(), nullptr);
    frame();
    const float cx = rv::Director::getInstance()->getVisibleSize().width / 2.f;
    // Two different nonzero starting values, so a credit that overwrites a counter or lands in the
    // wrong one shows up.
    const int goldBefore = 4, maxBefore = 40;
    stats()->numberOfCoinsCollected(goldBefore);
    stats()->maxGoldEarned(maxBefore);

    // The sequence is peeked at and then rewound. The helper has to leave the generator freshly
    // seeded: the next lrand48() discards the draw that chose the treasure, and the one after it,
    // mod 10, gives the gem's colour.
    const long seed = seedForTreasure([&](long r) { return r == c.r; });
    lrand48();
    const int gemIndex = int(lrand48() % 10);  // the gem's colour is the second draw
    // Rewinds, so that the chest repeats both draws. Nothing that calls lrand48() may come between
    // this and openTreasure(), or the gem's expected colour no longer matches.
    srand48(seed);
    t0 = now();
    layer->openTreasure();
    // Counted after the opening, so that the difference at 2.2 s holds only what was added since.
    const int particlesBefore = particlesAtZ(11);
    rv::Sprite* treasure = layer->getTreasure();
    ASSERT_NE(treasure, nullptr);
    // The worth is fixed at the opening, 2.2 s before it is paid.
    EXPECT_EQ(layer->CoinsToAdd(), c.gold);

    const char* frames[] = {"Bad_Coin.png", "coin_full.png", "Colorless_Gem.png"};
    EXPECT_TRUE(showsFrame(treasure, frames[c.kind]));
    EXPECT_FLOAT_EQ(treasure->getScale(), c.kind == GEM ? 0.5f : 0.25f);
    // The gem's frame is colourless and gets its colour as a tint; coins keep the neutral white.
    EXPECT_EQ(treasure->getColor(), c.kind == GEM ? GameLayer::GemColor(gemIndex) : rv::Color3B::WHITE);
    EXPECT_EQ(treasure->getPosition(), rv::Vec2(cx, 995.f));
    EXPECT_EQ(treasure->getLocalZOrder(), 6);

    // At 6 the treasure is drawn beneath the lid, which is at 7; the switch to 11 brings it in
    // front.
    at(0.6 - kFrame);
    EXPECT_EQ(treasure->getLocalZOrder(), 6);
    at(0.6);
    EXPECT_EQ(treasure->getLocalZOrder(), 11);
    at(1.1);
    EXPECT_NEAR(treasure->getPositionX(), cx, 1e-3);
    EXPECT_NEAR(treasure->getPositionY(), 512.f, 1e-3);
    EXPECT_NEAR(treasure->getScale(), 2.f, 1e-4);
    at(1.7);
    EXPECT_NEAR(treasure->getPositionY(), 512.f, 1e-3);
    // Read before any shaking starts, as the reference for both the shake at 1.9 s and the return
    // at 3.0 s.
    const rv::Vec2 layerHome = layer->getPosition();
    at(1.9);
    if (c.kind == BLACK) {
        EXPECT_NE(layer->getPosition(), layerHome) << "the scene shakes as the black coin shrinks";
    } else {
        EXPECT_EQ(layer->getPosition(), layerHome);
    }

    at(2.2 - kFrame);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), goldBefore);
    at(2.2);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), goldBefore + c.gold);
    // The best gold grows by the credit itself and is no high-water mark of the purse: with a
    // 25-gold gem the purse reaches only 29, yet 40 becomes 65.
    EXPECT_EQ(stats()->maxGoldEarned(), maxBefore + c.gold);
    EXPECT_NEAR(treasure->getScale(), 0.f, 1e-4);
    // The black coin shrinks where it hangs, while a coin and a gem fly to two different points on
    // the left.
    const rv::Vec2 exitPoint = c.kind == BLACK  ? rv::Vec2(cx, 512.f)
                               : c.kind == COIN ? rv::Vec2(64.f, 1020.f)
                                                : rv::Vec2(64.f, 928.f);
    EXPECT_NEAR(treasure->getPositionX(), exitPoint.x, 1e-3);
    EXPECT_NEAR(treasure->getPositionY(), exitPoint.y, 1e-3);
    EXPECT_EQ(particlesAtZ(11) - particlesBefore, c.gold > 0 ? 1 : 0);
    EXPECT_EQ(layer->getPat()->getState(), c.kind == BLACK ? PAT_PANIC : PAT_PICKUP);
    EXPECT_EQ(traced("sound tracked event:/SFX/TREASURE/RV_SFX_Black_Coin_01").size(),
              c.kind == BLACK ? 1u : 0u);
    EXPECT_TRUE(traced("sound oneshot event:/SFX/HUD/RV_SFX_Aquire_Treasure").empty());

    at(3.0);
    EXPECT_EQ(layer->getPosition(), layerHome) << "the shake puts the scene back";
    at(5.0);
    EXPECT_EQ(layer->getInfoWindow()->getCoinNum(), goldBefore + c.gold);
    // Opening the chest directly pays gold but does not count a board as completed.
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), 0);
}

// Remainders 39 and 40, and 79 and 80, pin the borders between black, coin and gem. A coin is
// worth 1 and a gem 5; the wolf doubles that and the monkey makes it five times as much (5 x 5 =
// 25). The two do not multiply: a coin with both gives 5, not 10.
INSTANTIATE_TEST_SUITE_P(
    Draws, TreasureDrawTest,
    ::testing::Values(TreasureCase{"BlackLowest", 0, {}, BLACK, 0},
                      TreasureCase{"BlackWithWolf", 39, {ChestFixture::kWolf}, BLACK, 0},
                      TreasureCase{"CoinLowest", 40, {}, COIN, 1},
                      TreasureCase{"CoinWolf", 79, {ChestFixture::kWolf}, COIN, 2},
                      TreasureCase{
                          "CoinMonkeyAndWolf", 50, {ChestFixture::kMonkey, ChestFixture::kWolf}, COIN, 5},
                      TreasureCase{"GemLowest", 80, {}, GEM, 5},
                      TreasureCase{"GemWolf", 85, {ChestFixture::kWolf}, GEM, 10},
                      TreasureCase{"GemMonkey", 99, {ChestFixture::kMonkey}, GEM, 25}),
    [](const auto& info) { return std::string(info.param.name); });

// A save near the int32 limit, as a long play or a hand-edited file leaves it: the chest's gold
// and the board counts stop at the limit, and that is what the next save writes.
TEST_F(TreasureTest, GoldAndCountsFromASaveNearTheLimitStopThere) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    // Each value is close enough to overflow: 2147483640 + 10 would be 3 past the limit,
    // 2147483645 + 10 would be 8 past it, and the board count has no room left at all.
    rv::test::writeFile(stats()->saveFilePath(),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>numberOfCoinsCollected</key><integer>2147483640</integer>"
                        "<key>maxGoldEarned</key><integer>2147483645</integer>"
                        "<key>totalLevelsCompleted</key><integer>2147483647</integer>"
                        "</dict></plist>\n");
    stats()->LoadPlayerData();
    ASSERT_EQ(stats()->numberOfCoinsCollected(), 2147483640);
    own(kWolf);
    // This count is not among the keys written above, so it is put at the limit directly in
    // memory.
    stats()->levelsCompletedThisPlay(kMax);
    ASSERT_NE(startGame(), nullptr);
    frame();
    // Remainder 85 is a gem, and the wolf doubles its 5 to the 10 asserted below.
    seedForTreasure([](long r) { return r == 85; });
    t0 = now();
    layer->openTreasure();
    ASSERT_EQ(layer->CoinsToAdd(), 10);
    at(2.2);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), kMax);
    EXPECT_EQ(stats()->maxGoldEarned(), kMax);
    // Leaving for the next board is what counts the finished one, so both board counters are
    // pushed once while already full.
    layer->TransitionToNextBoard(false);
    EXPECT_EQ(stats()->totalLevelsCompleted(), kMax);
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), kMax);

    stats()->UpdatePlayerData();
    const std::string saved = rv::test::readFile(stats()->saveFilePath());
    const std::optional<rv::Value> root = rv::PlistReader::parse(saved.data(), saved.size(), "save");
    ASSERT_TRUE(root && root->getType() == rv::Value::Type::MAP) << saved;
    // Read as 64 bits, so a number written past the limit would show as it is instead of being
    // narrowed to an int.
    for (const char* key : {"numberOfCoinsCollected", "maxGoldEarned", "totalLevelsCompleted"})
        EXPECT_EQ(root->asValueMap().at(key).asInt64(), kMax) << key << " in\n" << saved;
}

// The board is in the save from the moment its path is complete: quitting (or a kill) during
// the celebration keeps the count and the chest's gold. The player sees the same chest, the
// counters move when they did, and neither a save, a reload nor the next board counts it twice.
TEST_F(TreasureTest, ACompletedBoardIsSavedTheMomentItsPathIsComplete) {
    const int goldBefore = 1, boardsBefore = 5;  // too little for the new-idol notice
    rv::FileUtils* files = rv::FileUtils::getInstance();
    // Goes back to the file at each call, so the checks can set the file against the stats in
    // memory.
    auto saved = [&] { return files->getValueMapFromFile(stats()->saveFilePath()); };
    rv::ValueMap atCompletion;
    // Tries seeds 1 to 39 until the file shows more gold than before. The world and all three
    // counters are set again each time, since a board that drew a black coin has already been
    // completed and saved.
    for (long seed = 1;; ++seed) {  // a chest that pays
        ASSERT_LT(seed, 40) << "no seed drew a coin or a gem";
        resetWorld();
        stats()->numberOfCoinsCollected(goldBefore);
        stats()->maxGoldEarned(goldBefore);
        stats()->totalLevelsCompleted(boardsBefore);
        // Seeded before the board starts, so the whole run, and not just the chest, follows from
        // the seed.
        srand48(seed);
        ASSERT_NE(startGame(), nullptr);
        ASSERT_TRUE(completeBoard());
        atCompletion = saved();
        if (atCompletion["numberOfCoinsCollected"].asInt() > goldBefore) break;
    }
    // Taken from the file, so the rest of the test holds for whichever coin or gem was drawn.
    const int gold = atCompletion["numberOfCoinsCollected"].asInt() - goldBefore;
    EXPECT_EQ(atCompletion["totalLevelsCompleted"].asInt(), boardsBefore + 1);
    EXPECT_EQ(atCompletion["maxGoldEarned"].asInt(), goldBefore + gold);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), goldBefore) << "memory moves when the player sees it";
    EXPECT_EQ(stats()->totalLevelsCompleted(), boardsBefore);
    EXPECT_EQ(layer->getInfoWindow()->getCoinNum(), goldBefore);

    // The save at quit, and a return from the background, in the middle of the celebration.
    stats()->UpdatePlayerData();
    // The file is already ahead of memory here. If loading took over its gold, the credit still to
    // come would add it again: with a 1-gold coin the purse would end at 3 instead of 2.
    stats()->LoadPlayerData();
    EXPECT_EQ(stats()->numberOfCoinsCollected(), goldBefore);
    EXPECT_EQ(stats()->totalLevelsCompleted(), boardsBefore);
    EXPECT_EQ(saved()["numberOfCoinsCollected"].asInt(), goldBefore + gold);
    EXPECT_EQ(saved()["totalLevelsCompleted"].asInt(), boardsBefore + 1);

    // The chest opens 2.5 s after the path and shows what was recorded; it pays 2.2 s later.
    ASSERT_TRUE(runUntil([&] { return layer->getTreasure() != nullptr; }, 3.0));
    EXPECT_EQ(layer->CoinsToAdd(), gold);
    // The start is only noticed once the treasure exists, which can be slightly after the opening,
    // so the credit is bracketed loosely by 2.0 and 2.3 s.
    t0 = now();
    at(2.0);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), goldBefore);
    at(2.3);
    EXPECT_EQ(stats()->numberOfCoinsCollected(), goldBefore + gold);
    EXPECT_EQ(stats()->maxGoldEarned(), goldBefore + gold);
    // Gold and boards move separately in memory: the credit leaves the board count alone until the
    // next board's scene appears.
    EXPECT_EQ(stats()->totalLevelsCompleted(), boardsBefore);
    stats()->UpdatePlayerData();
    EXPECT_EQ(saved()["numberOfCoinsCollected"].asInt(), goldBefore + gold) << "paid once";

    // Scenes traced so far are counted first, so that only a new one ends the wait.
    const size_t boards = traced("scene GameLayer").size();
    ASSERT_TRUE(runUntil([&] { return traced("scene GameLayer").size() > boards; }, 5.0));
    EXPECT_EQ(stats()->totalLevelsCompleted(), boardsBefore + 1);
    EXPECT_EQ(stats()->levelsCompletedThisPlay(), 1);
    stats()->UpdatePlayerData();
    EXPECT_EQ(saved()["totalLevelsCompleted"].asInt(), boardsBefore + 1) << "counted once";
    EXPECT_EQ(saved()["numberOfCoinsCollected"].asInt(), goldBefore + gold);
}

TEST(GemColorTest, TableAndRedOutsideIt) {
    const rv::Color3B expected[10] = {{209, 54, 218}, {185, 0, 82},   {255, 0, 0},    {50, 224, 175},
                                      {110, 234, 38}, {165, 46, 196}, {45, 168, 162}, {78, 222, 255},
                                      {23, 97, 237},  {200, 72, 200}};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GameLayer::GemColor(i), expected[i]) << i;
    // Below, just past and far past the table, the result is red, the same colour as entry 2.
    for (int i : {-1, 10, 1000}) EXPECT_EQ(GameLayer::GemColor(i), rv::Color3B(255, 0, 0)) << i;
}

}  // namespace
