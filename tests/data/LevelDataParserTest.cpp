/*
 * Feeds level XML to LevelDataParser and checks the Table that comes back: root values, the levels
 * kept in each group and the problems reported. Most inputs start as a good LevelXml, get one
 * field changed and are wrapped by rvData into a whole document. The expected outcome is a
 * repaired or shortened table plus a message, not a failed load; only a document without the right
 * root yields nothing. The parser is called through static functions and each test builds its own
 * input, so the tests can run in any order.
 */
#include "LevelDataParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "LevelXml.h"

namespace {

using Table = LevelDataParser::Table;

// Joins the problems as "line:message", one per line, to explain a failed check.
std::string allMessages(const Table& t) {
    std::string s;
    for (const auto& p : t.problems) s += std::to_string(p.line) + ":" + p.message + "\n";
    return s;
}

// Empty pieces between commas are dropped, while a piece with no leading number still counts as 0.
// Reading stops at the first character that is not a digit, so "12abc" gives 12, and numbers too
// big for an int are clamped to its limits instead of wrapping.
TEST(LevelNumberList, SplitsAndConvertsLikeAtoi) {
    struct Case {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {"1,,2", {1, 2}},
        {",1,2,", {1, 2}},
        {"1, 2", {1, 2}},
        {"a,3", {0, 3}},
        {"1,1,0,0,1,1,1", {1, 1, 0, 0, 1, 1, 1}},
        {"1,2,\n", {1, 2, 0}},  // white space only is a value
        {"", {}},
        {",,,", {}},
        {" -5,+7,12abc", {-5, 7, 12}},
        {"99999999999999,-99999999999999", {INT_MAX, INT_MIN}},
        {"2147483647,-2147483648", {INT_MAX, INT_MIN}},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelDataParser::numberList(c.text), c.values) << '"' << c.text << '"';
}

// The grids are indexed [column][row], the reverse of the order in the text. The 7 in the third
// ROW is its fourth value, so it is found at [3][2].
TEST(LevelDataParser, ReadsRootAndGridsColumnMajor) {
    LevelXml level;
    level.rows[2] = "0,0,0,7,0,0,0";  // the third ROW is row 2; its fourth value is column 3
    const Table t = LevelDataParser::parse(rvData({{level.str()}, {level.str(), level.str()}}, "2",
                                                  "5,6,7", "2,5,9,100", "4"));
    ASSERT_TRUE(t.hasRoot);
    EXPECT_TRUE(t.problems.empty()) << allMessages(t);
    EXPECT_EQ(t.numDiffLevels, 2);
    EXPECT_EQ(t.idolCosts, (std::vector<int>{5, 6, 7}));
    // A fourth treasure value is cut off silently: 100 is gone, yet the problem list above is
    // empty.
    EXPECT_EQ(t.treasureValues, (std::vector<int>{2, 5, 9}));
    // The curve holds one value fewer than there are difficulty levels, so two levels need just
    // one.
    EXPECT_EQ(t.diffCurve, (std::vector<int>{4}));
    ASSERT_EQ(t.groups.size(), 2u);
    ASSERT_EQ(t.groups[0].size(), 1u);
    EXPECT_EQ(t.groups[1].size(), 2u);
    const LEVEL_DESC& d = t.groups[0][0];
    EXPECT_EQ(d.tileGrid[3][2], 7);
    for (int col = 0; col < 7; ++col) EXPECT_EQ(d.tileGrid[col][0], col >= 1 && col <= 5 ? 1 : 0) << col;
    EXPECT_EQ(d.pieceGrid[1][0], 1);
    EXPECT_EQ(d.pieceGrid[5][1], 1);
    EXPECT_EQ(d.pieceGrid[0][1], 0);
    EXPECT_EQ(d.interactive, 4);
    EXPECT_EQ(d.doubletaps, 1);
    EXPECT_EQ(d.perfecttreasures, 2);
    EXPECT_EQ((&d.piece1)[1], 3);  // the pieces are consecutive fields
}

// A `placed` of 0 or -1 switches a level off before its other limits are looked at; otherwise the
// level with three rows would add a second problem.
TEST(LevelDataParser, SkipsLevelsNotPlacedAndReportsAnEmptyGroup) {
    LevelXml off;
    off.placed = "0";
    off.rows.resize(3);  // nothing of a level switched off is checked
    LevelXml negative;
    negative.placed = "-1";
    LevelXml on;
    const Table t = LevelDataParser::parse(rvData({{off.str(), on.str()}, {off.str(), negative.str()}}));
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0].size(), 1u);
    // The emptied group keeps its slot, so the indexes of other groups do not shift.
    EXPECT_TRUE(t.groups[1].empty());
    ASSERT_EQ(t.problems.size(), 1u) << allMessages(t);
    EXPECT_EQ(t.problems[0].group, 1);
    // Level -1 marks a problem of the group as a whole.
    EXPECT_EQ(t.problems[0].level, -1);
    EXPECT_NE(t.problems[0].message.find("no playable level"), std::string::npos);
}

// Each case breaks one limit of an otherwise good level; the level must be left out with a message
// naming the limit. `kept` cases are near misses that must stay.
TEST(LevelDataParser, ChecksEveryLevelLimit) {
    // The cases lean on the default level: `interactive` 4 and `doubletaps` 1 make 4 cells but 4 -
    // 1 = 3 nodes, on 5 placed cells. Lowering `perfecttreasures` from 2 to 1 turns piece2 into a
    // missing piece, which is refused at steps 3 and 4 but accepted at 5, beyond the path.
    struct Case {
        const char* name;
        void (*breakIt)(LevelXml&);
        const char* message;  // nullptr: the level is kept
    } cases[] = {
        {"missing attribute", [](LevelXml& l) { l.omitAttributes = {"doubletaps"}; }, "missing attribute \"doubletaps\""},
        {"missing piece3", [](LevelXml& l) { l.omitAttributes = {"piece3"}; }, "missing attribute \"piece3\""},
        {"not an integer", [](LevelXml& l) { l.interactive = "4x"; }, "\"interactive\" is not an integer"},
        {"seven rows", [](LevelXml& l) { l.rows.pop_back(); }, "only 7 ROW elements"},
        {"nine rows", [](LevelXml& l) { l.rows.push_back("0,0,0,0,0,0,0"); }, "more than 8 ROW"},
        {"seven PT", [](LevelXml& l) { l.pts.pop_back(); }, "only 7 PT elements"},
        {"short row", [](LevelXml& l) { l.rows[3] = "0,0,0,0,0,0"; }, "ROW 3 has 6 values"},
        {"trailing comma and line break", [](LevelXml& l) { l.rows[7] = "0,0,0,0,0,0,0,\n"; }, "ROW 7 has 8 values"},
        {"empty PT", [](LevelXml& l) { l.pts[4] = ""; }, "PT 4 is empty"},
        {"too many coin pieces", [](LevelXml& l) { l.perfecttreasures = "4"; }, "\"perfecttreasures\" is 4 (0 to 3)"},
        {"fewer coin cells than pieces", [](LevelXml& l) { l.pts[1] = "0,0,0,0,0,0,0"; }, "only 1 coin-piece cells"},
        {"interactive past the path cells", [](LevelXml& l) { l.interactive = "6"; }, "only 5 placed cells"},
        {"no path", [](LevelXml& l) { l.interactive = "0"; l.doubletaps = "0"; l.piece1 = "0"; l.piece2 = "0"; },
         "\"interactive\" is 0"},
        {"too many double taps", [](LevelXml& l) { l.doubletaps = "3"; }, "2 x \"doubletaps\" (3) exceeds"},
        {"negative double taps", [](LevelXml& l) { l.doubletaps = "-1"; }, "\"doubletaps\" is negative"},
        {"reachable missing piece", [](LevelXml& l) { l.perfecttreasures = "1"; }, "\"piece2\" 3 can be reached"},
        // 3 nodes, but with the Gator all 4 cells are nodes: step 4 is reached then.
        {"reachable with the Gator", [](LevelXml& l) { l.perfecttreasures = "1"; l.piece2 = "4"; },
         "\"piece2\" 4 can be reached"},
        {"missing piece left at 0", [](LevelXml& l) { l.perfecttreasures = "1"; l.piece2 = "0"; }, nullptr},
        {"missing piece past the path", [](LevelXml& l) { l.perfecttreasures = "1"; l.piece2 = "5"; }, nullptr},
        {"missing piece not after the one before", [](LevelXml& l) { l.perfecttreasures = "1"; l.piece2 = "2"; },
         nullptr},
        {"first piece at step 1 hides the rest", [](LevelXml& l) { l.perfecttreasures = "0"; l.piece1 = "1"; },
         nullptr},
        {"2 x doubletaps equal to interactive", [](LevelXml& l) { l.doubletaps = "2"; l.piece2 = "0"; l.perfecttreasures = "1"; },
         nullptr},
        {"coin cell without a stone", [](LevelXml& l) { l.pts[7] = "1,0,0,0,0,0,0"; }, nullptr},
    };
    for (const Case& c : cases) {
        LevelXml bad;
        c.breakIt(bad);
        // The good level goes first, which shows that a bad neighbour does not take it down and
        // that the bad one is reported by its place in the file, 1, although it is left out.
        const Table t = LevelDataParser::parse(rvData({{LevelXml().str(), bad.str()}}));
        ASSERT_EQ(t.groups.size(), 1u) << c.name;
        if (!c.message) {
            EXPECT_EQ(t.groups[0].size(), 2u) << c.name;
            EXPECT_TRUE(t.problems.empty()) << c.name << "\n" << allMessages(t);
            continue;
        }
        EXPECT_EQ(t.groups[0].size(), 1u) << c.name;
        ASSERT_FALSE(t.problems.empty()) << c.name;
        bool named = false;
        // One change may trigger several messages. All must point at the bad level, but only one
        // has to name the limit.
        for (const auto& p : t.problems) {
            EXPECT_EQ(p.group, 0) << c.name;
            EXPECT_EQ(p.level, 1) << c.name;
            named = named || p.message.find(c.message) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.name << " wanted: " << c.message << "\n" << allMessages(t);
    }
}

TEST(LevelDataParser, ProblemsCarryTheLineOfTheElement) {
    LevelXml bad;
    bad.interactive = "9";
    const std::string xml = rvData({{LevelXml().str(), bad.str()}});
    // The bad level's element starts on the line of the second "<LEVEL".
    const size_t second = xml.find("<LEVEL", xml.find("<LEVEL") + 1);
    const int line = 1 + int(std::count(xml.begin(), xml.begin() + long(second), '\n'));
    const Table t = LevelDataParser::parse(xml);
    ASSERT_EQ(t.problems.size(), 1u) << allMessages(t);
    EXPECT_EQ(t.problems[0].line, line);
}

TEST(LevelDataParser, RepairsAndReportsRootLimits) {
    const std::string good = LevelXml().str();
    // The expected sizes are listed as costs, curve, treasure, whereas rvData takes costs,
    // treasure, curve.
    struct Case {
        const char* name;
        std::string xml;
        int numDiffLevels;
        size_t costs, curve, treasure;
        const char* message;
    } cases[] = {
        {"more levels than groups", rvData({{good}, {good}}, "5", "1", "1,2,3", "1"), 2, 1, 1, 3,
         "only 2 \"DifficultyGroup\""},
        {"zero levels", rvData({{good}, {good}}, "0", "1", "1,2,3", "1"), 2, 1, 1, 3, "at least 1"},
        {"eleven idol costs", rvData({{good}}, "1", "1,2,3,4,5,6,7,8,9,10,11", "1,2,3", ","), 1, 10, 0, 3,
         "11 values (at most 10)"},
        {"two treasure values", rvData({{good}, {good}}, "2", "1", "1,2", "3"), 2, 1, 1, 2, "\"TreasureValue\" has 2"},
        {"long curve", rvData({{good}, {good}}, "2", "1", "1,2,3", "3,4,5"), 2, 1, 1, 3, "\"DiffCurve\" has 3"},
        {"short curve", rvData({{good}, {good}, {good}}, "3", "1", "1,2,3", "3"), 3, 1, 1, 3, "\"DiffCurve\" has 1"},
        // Five times the value (the Monkey's chest) must still fit the gold's int32.
        {"treasure past the payout limit", rvData({{good}, {good}}, "2", "1", "1,429496730,5", "3"), 2, 1, 1, 3,
         "\"TreasureValue\" 429496730 is outside 0..429496729"},
        {"negative treasure", rvData({{good}, {good}}, "2", "1", "-1,3,5", "3"), 2, 1, 1, 3,
         "\"TreasureValue\" -1 is outside"},
    };
    for (const Case& c : cases) {
        const Table t = LevelDataParser::parse(c.xml);
        EXPECT_EQ(t.numDiffLevels, c.numDiffLevels) << c.name;
        EXPECT_EQ(t.idolCosts.size(), c.costs) << c.name;
        EXPECT_EQ(t.diffCurve.size(), c.curve) << c.name;
        EXPECT_EQ(t.treasureValues.size(), c.treasure) << c.name;
        // Exactly one problem also proves the order of repair. With 5 levels declared and 2
        // groups, the count drops to 2 first, and the single curve value then fits; measured
        // against 5 it would raise a second message.
        ASSERT_EQ(t.problems.size(), 1u) << c.name << "\n" << allMessages(t);
        // Group -1 marks a problem of the root element.
        EXPECT_EQ(t.problems[0].group, -1) << c.name;
        EXPECT_NE(t.problems[0].message.find(c.message), std::string::npos) << c.name << ": " << allMessages(t);
    }

    // The largest value allowed: 5 x 429496729 = 2147483645 still fits in an int32, while one more
    // gives 2147483650, which does not.
    const Table atPayoutLimit = LevelDataParser::parse(rvData({{good}, {good}}, "2", "1", "1,429496729,5", "3"));
    EXPECT_TRUE(atPayoutLimit.problems.empty()) << allMessages(atPayoutLimit);

    // Without the root attributes the level count falls back to the number of groups, and the
    // levels still load.
    const Table noAttrs = LevelDataParser::parse("<RV_DATA><DifficultyGroup>" + good + "</DifficultyGroup></RV_DATA>");
    EXPECT_TRUE(noAttrs.hasRoot);
    EXPECT_EQ(noAttrs.numDiffLevels, 1);
    EXPECT_EQ(noAttrs.problems.size(), 4u) << allMessages(noAttrs);
}

// RV_DATA has to be the outermost element: nested inside another one it is not found. Each of
// these inputs reports one problem, so an unusable file is not passed over in silence.
TEST(LevelDataParser, NothingLoadsWithoutADocumentOrRoot) {
    for (const char* text : {"", "not xml at all", "<RV_DATA DifficultyLevels=\"1\"", "<?xml version=\"1.0\"?><OTHER/>",
                             "<a><RV_DATA DifficultyLevels=\"1\"/></a>"}) {
        const Table t = LevelDataParser::parse(text);
        EXPECT_FALSE(t.hasRoot) << text;
        EXPECT_TRUE(t.groups.empty()) << text;
        EXPECT_EQ(t.problems.size(), 1u) << text;
    }
}

// Every cut of a good file parses to something consistent: whatever is kept keeps its limits.
TEST(LevelDataParser, SurvivesEveryTruncation) {
    const std::string xml = rvData({{LevelXml().str()}, {LevelXml().str()}});
    for (size_t n = 0; n <= xml.size(); ++n) {
        // The view covers the first n bytes of a longer buffer with no terminator at the cut, so
        // the parser has to respect the length. Both the empty text and the whole file are
        // included.
        const Table t = LevelDataParser::parse(std::string_view(xml.data(), n));
        // Holds for any cut, so an index below numDiffLevels can be used on the groups even when
        // the second one was lost.
        EXPECT_LE(t.numDiffLevels, int(t.groups.size()));
        for (const auto& g : t.groups)
            for (const auto& d : g) EXPECT_LE(d.doubletaps * 2, d.interactive);
    }
}

}  // namespace
