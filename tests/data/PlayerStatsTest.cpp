/*
 * Checks the rules PlayerStats applies in memory: payouts and their multipliers, counters that
 * stop at the int limits, the climb along the difficulty curve, the daily Monkey draw, the notices
 * about affordable idols and the JSON dump. Tests set the fields directly instead of loading a
 * save, so whatever a load would prepare, such as the sorted idol list, they build themselves.
 * Time comes from a clock each Monkey test passes in before it asks for a level. The position of
 * the last idol notice is shared by the process and has to be reset around the tests that use it.
 */
#include "PlayerStats.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <set>

#include "engine/base/JsonWriter.h"

namespace {

// 2024-03-10 00:00:00 UTC.
constexpr int64_t kDay = 1710028800;

// The ten records, sorted, as a load leaves them.
void sortIdols(PlayerStats& s) {
    // The list holds pointers into this object's own idols, so it is valid only for as long as the
    // object lives. Clearing it first lets a test sort again without duplicates.
    s.sortedIdols.clear();
    for (auto& idol : s.idols) s.sortedIdols.push_back(&idol);
    std::sort(s.sortedIdols.begin(), s.sortedIdols.end(), PlayerStats::sortLT);
}

TEST(PlayerStats, StartsWithTheInitialValues) {
    PlayerStats s;
    EXPECT_EQ(s.musicVol(), 50);
    EXPECT_EQ(s.sfxVol(), 50);
    EXPECT_TRUE(s.tutorialsActive());
    EXPECT_TRUE(s.showSingleClickTutorial());
    EXPECT_TRUE(s.showDoubleClickTutorial());
    EXPECT_TRUE(s.showCoinClickTutorial());
    EXPECT_EQ(s.numberOfCoinsCollected(), 0);
    EXPECT_EQ(s.currentDifficultyLevel(), 0);
    EXPECT_FALSE(s.isPlayerTurn());
    EXPECT_EQ(s.coinValue(), 1);
    EXPECT_EQ(s.perfectTreasureValue(), 3);
    EXPECT_EQ(s.gemValue(), 5);
    EXPECT_TRUE(s.diffCurve().empty());
    for (const auto& idol : s.idols) {
        // One check covers four flags: any of them being set makes the whole expression true.
        EXPECT_FALSE(idol.active || idol.available || idol.activeAtPlayStart || idol.notified);
        EXPECT_EQ(idol.cost, 150);
    }
}

// The larger factor wins: with both idols active a coin is worth 5, not 2 * 5 = 10.
TEST(PlayerStats, MultipliersDoNotStack) {
    struct Case {
        bool monkey, wolf;
        int factor;
    } cases[] = {{false, false, 1}, {false, true, 2}, {true, false, 5}, {true, true, 5}};
    for (const Case& c : cases) {
        PlayerStats s;
        s.coinValue(1);
        s.perfectTreasureValue(3);
        s.gemValue(7);
        s.idols[kMonkey].active = c.monkey;
        s.idols[kWolf].active = c.wolf;
        // Set in every row, also in those expecting a factor of 1, so an owned but inactive Wolf
        // would be noticed if it counted.
        s.idols[kWolf].available = true;  // ownership alone does nothing
        EXPECT_EQ(s.coinValue(), c.factor) << c.monkey << c.wolf;
        EXPECT_EQ(s.perfectTreasureValue(), 3 * c.factor);
        EXPECT_EQ(s.gemValue(), 7 * c.factor);
    }
    PlayerStats big;
    big.coinValue(2000000000);
    // 2000000000 * 5 is far beyond an int, so the product has to be limited before it is returned.
    big.idols[kMonkey].active = true;
    EXPECT_EQ(big.coinValue(), 2147483647);  // saturates instead of overflowing
}

// Gold in hand and lifetime gold are limited separately: in the second row the gold stops at the
// maximum while the lifetime total still takes the full 25 and reaches 125.
TEST(PlayerStats, GoldAndBoardCountsSaturateAtTheIntLimits) {
    constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
    struct Case {
        const char* name;
        int gold, maxGold, amount;
        int wantGold, wantMax;
    } cases[] = {
        {"plain", 10, 40, 5, 15, 45},
        {"gold reaches the limit", kMax - 3, 100, 25, kMax, 125},
        {"lifetime reaches it first", 100, kMax - 1, 5, 105, kMax},
        {"at the limit", kMax, kMax, kMax, kMax, kMax},
        {"a negative save goes no lower", kMin + 1, 0, -5, kMin, -5},
    };
    for (const Case& c : cases) {
        PlayerStats s;
        s.numberOfCoinsCollected(c.gold);
        s.maxGoldEarned(c.maxGold);
        s.earnGold(c.amount);
        EXPECT_EQ(s.numberOfCoinsCollected(), c.wantGold) << c.name;
        EXPECT_EQ(s.maxGoldEarned(), c.wantMax) << c.name;
    }
    PlayerStats s;
    // The two counters start one apart, so the first board brings one to the limit and finds the
    // other already there. The second board must move neither.
    s.totalLevelsCompleted(kMax - 1);
    s.levelsCompletedThisPlay(kMax);
    s.countCompletedBoard();
    EXPECT_EQ(s.totalLevelsCompleted(), kMax);
    EXPECT_EQ(s.levelsCompletedThisPlay(), kMax);
    s.countCompletedBoard();
    EXPECT_EQ(s.totalLevelsCompleted(), kMax);
}

// Four levels have three steps between them, so the curve gets three entries. The later call
// changes the reported count but not the size, which means the count is no bound for indexing the
// curve.
TEST(PlayerStats, DifficultyCurveIsMadeOnceAndChecked) {
    PlayerStats s;
    s.SetNnumDiffLevels(4);
    s.SetNnumDiffLevels(9);  // only the first call sizes the curve
    EXPECT_EQ(s.numDiffLevels(), 9);
    ASSERT_EQ(s.diffCurve().size(), 3u);
    s.SetDiffCureAtIdx(0, 2);
    s.SetDiffCureAtIdx(2, 6);
    // Indexes 3 and -1 lie just outside the three entries and are ignored. Entry 1 was never set
    // and stays 0.
    s.SetDiffCureAtIdx(3, 99);
    s.SetDiffCureAtIdx(-1, 99);
    EXPECT_EQ(s.diffCurve(), (std::vector<int32_t>{2, 0, 6}));
}

// A level is left once the completed boards reach its own curve entry. With 9 boards at level 0
// the entries 2, 4, 6 and 9 are all reached, yet one call gives level 1.
TEST(PlayerStats, UpdatedDiffLevelAdvancesOneStepAlongTheCurve) {
    struct Case {
        int completed, level;
        bool hippo;
        int expected;
    } cases[] = {
        {0, 0, false, 0}, {1, 0, false, 0}, {2, 0, false, 1}, {9, 0, false, 1},  // at most one step a call
        {4, 1, false, 2}, {3, 1, false, 1}, {100, 4, false, 4},                  // last level stays
        {0, 3, true, 3},  {3, 3, true, 4},  {2, 3, true, 3},                     // Hippo: count + entry 2 (6)
        {0, -1, false, -1},                                                      // outside the curve
    };
    for (const Case& c : cases) {
        PlayerStats s;
        s.SetNnumDiffLevels(5);
        // Five levels need these four entries. The Hippo adds entry 2, so at level 3 three boards
        // count as 3 + 6 = 9 and just reach the last entry, while two give 8 and do not.
        const int curve[] = {2, 4, 6, 9};
        for (int i = 0; i < 4; ++i) s.SetDiffCureAtIdx(i, curve[i]);
        s.levelsCompletedThisPlay(c.completed);
        s.currentDifficultyLevel(c.level);
        s.idols[kHippo].active = c.hippo;
        s.UpdatedDiffLevel();
        EXPECT_EQ(s.currentDifficultyLevel(), c.expected) << c.completed << " " << c.level << " " << c.hippo;
    }
}

// The Hippo's bonus comes from entry 2, which does not exist here, so the curve's size has to be
// checked before the bonus is read.
TEST(PlayerStats, UpdatedDiffLevelWithoutACurveLeavesTheLevel) {
    PlayerStats none;  // no level data loaded at all
    none.levelsCompletedThisPlay(50);
    none.idols[kHippo].active = true;
    none.UpdatedDiffLevel();
    EXPECT_EQ(none.currentDifficultyLevel(), 0);
    PlayerStats one;
    // A single level has no step to another, so its curve is empty just as with no level data.
    one.SetNnumDiffLevels(1);
    one.levelsCompletedThisPlay(50);
    one.UpdatedDiffLevel();
    EXPECT_EQ(one.currentDifficultyLevel(), 0);
}

// The range does not simply grow with the idols owned: its top falls from 18 to 15 at the second
// idol, then rises to 24 at the fourth.
TEST(PlayerStats, MonkeyLevelRangeFollowsTheIdolsOwned) {
    struct Case {
        int owned, low, high;
    } cases[] = {{0, 6, 12}, {1, 6, 18}, {2, 6, 15}, {3, 6, 15}, {4, 12, 24}, {9, 12, 24}};
    // Fixes the start of the drand48 family, so draws taken from it are the same in every run.
    srand48(99);
    for (const Case& c : cases) {
        PlayerStats s;
        int64_t now = kDay;
        s.setClock([&] { return now; });
        s.numIdolsPurchased(c.owned);
        std::set<int> seen;
        for (int day = 0; day < 600; ++day) {
            // A draw holds for a day, so stepping two days forces a new one at each call. 600
            // draws from at most 13 levels leave practically no chance of missing one.
            now += 2 * 86400;
            seen.insert(s.getMonkeyLevel());
        }
        EXPECT_EQ(*seen.begin(), c.low) << c.owned;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.owned;
        // With the lowest and highest levels known, this count proves that every level between
        // them came up too.
        EXPECT_EQ(seen.size(), size_t(c.high - c.low + 1)) << c.owned;
    }
}

TEST(PlayerStats, MonkeyDayStartsAtMidnightUtcAndANewDayTakesTheMonkey) {
    PlayerStats s;
    // Asked at 15:00, the draw is still stamped with the midnight before it.
    int64_t now = kDay + 15 * 3600;
    s.setClock([&] { return now; });
    const int level = s.getMonkeyLevel();
    EXPECT_EQ(s.monkeyTimestamp(), kDay);
    s.idols[kMonkey].available = s.idols[kMonkey].active = true;  // found today
    now = kDay + 86400;  // exactly a day after the day start: still the same draw
    EXPECT_EQ(s.getMonkeyLevel(), level);
    EXPECT_TRUE(s.idols[kMonkey].available);
    // Now more than 86400 seconds have passed since the stamp, so the level is drawn again, the
    // stamp moves to the new midnight and both Monkey flags are cleared.
    now = kDay + 86401 + 3600;
    s.getMonkeyLevel();
    EXPECT_EQ(s.monkeyTimestamp(), kDay + 86400);
    EXPECT_FALSE(s.idols[kMonkey].available);
    EXPECT_FALSE(s.idols[kMonkey].active);
}

// East of Greenwich the local-time conversion of the UTC date put the day start more than a day
// back late in the UTC day, so every call redrew the level and took a found Monkey away.
TEST(PlayerStats, MonkeyDrawHoldsAllDayInAnyTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned. From here on the pointer
    // only tells whether the variable was set.
    const std::string saved = old ? old : "";
    // In this notation the sign is reversed: JST-9 is nine hours ahead of UTC and EST5 five hours
    // behind.
    for (const char* tz : {"JST-9", "NZST-12", "EST5", "UTC0"}) {
        setenv("TZ", tz, 1);
        tzset();
        PlayerStats s;
        // 20:00 UTC is already the next morning in the two eastern zones, where a mix-up of local
        // and UTC dates would show.
        int64_t now = kDay + 20 * 3600;
        s.setClock([&] { return now; });
        const int level = s.getMonkeyLevel();
        s.idols[kMonkey].available = true;
        for (int h = 0; h < 3; ++h) {
            now += 1200;
            EXPECT_EQ(s.getMonkeyLevel(), level) << tz;
            EXPECT_TRUE(s.idols[kMonkey].available) << tz;
        }
        EXPECT_EQ(s.monkeyTimestamp(), kDay) << tz;
    }
    // The zone belongs to the whole process, so it is put back for later tests, or removed if it
    // was not set before.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(PlayerStats, MonkeyTimeIsRightAfter2038) {
    PlayerStats s;
    // Larger than 2147483647, so a stamp passing through 32 bits anywhere would come out wrong.
    const int64_t day2100 = 4102444800;  // 2100-01-01 00:00:00 UTC
    s.setClock([&] { return day2100 + 5 * 3600; });
    s.getMonkeyLevel();
    EXPECT_EQ(s.monkeyTimestamp(), day2100);
}

// Ten idols with known costs, sorted so that a notice's position in the list can be predicted.
class NewIdolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The position outlives every PlayerStats object, so it is reset before the test and again
        // after it, or one test's notices would hide another's.
        PlayerStats::resetLastReturnedIndexForTests();
        // Sorted by cost: Monkey 0, Bat 5, Cat 6, Snake 40, then 100.. for the rest.
        for (int id = 0; id < kIdolCount; ++id) s.idols[size_t(id)].cost = 100 + id;
        s.idols[kMonkey].cost = 0;
        s.idols[1].cost = 5;
        s.idols[kCat].cost = 6;
        s.idols[3].cost = 40;
        // Has to follow the costs, since a later change would leave the list in the old order.
        sortIdols(s);
    }
    void TearDown() override { PlayerStats::resetLastReturnedIndexForTests(); }
    PlayerStats s;
};

// The six gold minimum applies to notices only. With 6 gold the Bat and then the Cat are reported,
// one a call, and the Snake at 40 is out of reach.
TEST_F(NewIdolTest, NeedsSixGoldAndReportsEachIdolOnce) {
    s.numberOfCoinsCollected(5);
    EXPECT_FALSE(s.isNewIdolAvailable());  // the Bat costs 5 but 5 gold is not enough for a notice
    EXPECT_TRUE(s.isAnyIdolAvailable());
    s.numberOfCoinsCollected(6);
    EXPECT_TRUE(s.isNewIdolAvailable());
    EXPECT_TRUE(s.idols[1].notified);
    EXPECT_TRUE(s.isNewIdolAvailable());  // then the Cat, at 6
    EXPECT_TRUE(s.idols[kCat].notified);
    EXPECT_FALSE(s.isNewIdolAvailable());
}

TEST_F(NewIdolTest, StartMovesPastTheLastIdolReported) {
    s.numberOfCoinsCollected(50);
    ASSERT_TRUE(s.isNewIdolAvailable());  // Bat (index 1)
    // With its flag cleared, only the remembered position keeps the Bat from being reported a
    // second time.
    s.idols[1].notified = false;
    s.numberOfCoinsCollected(1000);
    ASSERT_TRUE(s.isNewIdolAvailable());  // the next one up, never the Bat again
    EXPECT_TRUE(s.idols[kCat].notified);
    EXPECT_FALSE(s.idols[1].notified);
    PlayerStats other;  // the position is shared by the whole process
    for (auto& idol : other.idols) idol.cost = 1;
    sortIdols(other);
    other.numberOfCoinsCollected(1000);
    int reported = 0;
    while (other.isNewIdolAvailable()) ++reported;
    // The Cat at index 2 was the last one reported, so a fresh object with every idol affordable
    // still starts at 3 and yields 7.
    EXPECT_EQ(reported, 7);  // indexes 3..9
}

// Index 0 of the sorted list is skipped by both checks, even when it costs nothing and is the only
// idol not owned.
TEST_F(NewIdolTest, TheCheapestIdolNeverCounts) {
    s.idols[1].available = s.idols[kCat].available = s.idols[3].available = true;
    for (int id = 4; id < kIdolCount; ++id) s.idols[size_t(id)].available = true;
    s.numberOfCoinsCollected(1000);  // only the Monkey (cost 0, index 0) is left unowned
    EXPECT_FALSE(s.isAnyIdolAvailable());
    EXPECT_FALSE(s.isNewIdolAvailable());
    s.idols[3].available = false;
    EXPECT_TRUE(s.isAnyIdolAvailable());
    // One short of the Snake's 40, the only other idol still unowned.
    s.numberOfCoinsCollected(39);
    EXPECT_FALSE(s.isAnyIdolAvailable());
}

TEST(PlayerStats, DumpNamesEveryField) {
    PlayerStats s;
    s.SetNnumDiffLevels(3);
    // Three levels give two entries. Only the second is set, so the dump must show the untouched
    // first one as 0.
    s.SetDiffCureAtIdx(1, 7);
    s.idols[4].cost = 44;
    s.idols[4].activeAtPlayStart = true;
    sortIdols(s);
    rv::JsonWriter json;
    s.writeJson(json);
    ASSERT_TRUE(json.isComplete());
    const std::string& out = json.str();
    // Names listed without a value are checked for presence only. The idol's object is matched
    // whole, so the order of its fields counts as well.
    for (const char* name :
         {"\"saveData\":{}", "\"currentDifficultyLevel\":0", "\"totalLevelsCompleted\"", "\"numberOfCoinsCollected\"",
          "\"levelsCompletedThisPlay\"", "\"maxGoldEarned\"", "\"musicVol\":50", "\"sfxVol\":50", "\"numIdolsPurchased\"",
          "\"playerTurn\":false", "\"numDiffLevels\":3", "\"newIdolShown\"", "\"coinValueBase\":1",
          "\"perfectTreasureValueBase\":3", "\"gemValueBase\":5", "\"tutorialsActive\":true", "\"showSingleClickTutorial\"",
          "\"showDoubleClickTutorial\"", "\"showCoinClickTutorial\"", "\"diffCurve\":[0,7]", "\"monkeyTimestamp\":0",
          "\"monkeyLevel\":0",
          "{\"id\":4,\"active\":false,\"available\":false,\"activeAtPlayStart\":true,\"notified\":false,\"cost\":44}"})
        EXPECT_NE(out.find(name), std::string::npos) << name << "\n" << out;
}

}  // namespace
