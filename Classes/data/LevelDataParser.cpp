/*
 * Reads level XML into a Table in one pass: parse() loads the document, then TableBuilder takes
 * the root's attributes, the groups and each group's levels, writing values and problems into the
 * same table as it goes. Single attributes are read strictly, comma lists leniently. Surplus root
 * values are cut off, while a level with a broken limit is left out whole, after its remaining
 * checks have run. The groups have to be read before the difficulty count and the curve are
 * settled, since both are measured against the number of groups.
 */
#include "LevelDataParser.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdint>
#include <optional>

namespace {

using Problem = LevelDataParser::Problem;

// Unlike std::isspace and std::isdigit, these two ignore the locale and are defined for a negative
// char, which a byte of non-ASCII text can be.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole attribute value as one integer: optional white space, sign, digits, white space.
// Anything else (empty, "3x", a list) is not an integer, unlike atoi which would read 3 or 0.
std::optional<int> strictInt(const char* text) {
    // An absent attribute and an unreadable one both give nullopt, so a caller that reports them
    // differently tests the pointer first.
    if (!text) return std::nullopt;
    std::string_view s(text);
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    // Digits must follow the sign at once: "- 3" stops at the space with no digits read and is
    // refused.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    size_t digitsStart = i;
    int64_t v = 0;
    while (i < s.size() && isDigit(s[i])) {
        v = v * 10 + (s[i] - '0');
        // Leaving here keeps v from overflowing on a long run of digits. INT_MAX + 1 is let
        // through because "-2147483648" needs that magnitude; without a minus sign, the range
        // check at the end refuses it.
        if (v > int64_t(INT_MAX) + 1) return std::nullopt;
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i != s.size()) return std::nullopt;
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return int(v);
}

// Fills a table it only refers to, so the table must outlive the builder. Problems are appended as
// they are found.
class TableBuilder {
public:
    explicit TableBuilder(LevelDataParser::Table& table) : _t(table) {}

    void fileProblem(int line, std::string message) {
        _t.problems.push_back({line, -1, -1, std::move(message)});
    }

    void readRoot(const tinyxml2::XMLElement* root) {
        const int line = root->GetLineNum();
        // Holds any integer that could be read, even 0 or a negative one, so the code that settles
        // the count tests for at least 1 again.
        std::optional<int> declaredLevels;
        if (const char* v = root->Attribute("DifficultyLevels")) {
            declaredLevels = strictInt(v);
            if (!declaredLevels)
                fileProblem(line, "attribute \"DifficultyLevels\" is not an integer");
            else if (*declaredLevels < 1)
                fileProblem(line, "\"DifficultyLevels\" must be at least 1");
        } else {
            fileProblem(line, "missing attribute \"DifficultyLevels\"");
        }

        if (const char* v = root->Attribute("IdolCosts")) {
            _t.idolCosts = LevelDataParser::numberList(v);
            // A list shorter than the idols is accepted without a problem. A longer one is cut, as
            // a price past the last idol id belongs to no idol.
            if (_t.idolCosts.size() > size_t(kIdolCount)) {
                fileProblem(line, "\"IdolCosts\" has " + std::to_string(_t.idolCosts.size()) +
                                      " values (at most " + std::to_string(kIdolCount) + ")");
                _t.idolCosts.resize(kIdolCount);
            }
        } else {
            fileProblem(line, "missing attribute \"IdolCosts\"");
        }

        if (const char* v = root->Attribute("TreasureValue")) {
            _t.treasureValues = LevelDataParser::numberList(v);
            if (_t.treasureValues.size() < 3)
                fileProblem(line, "\"TreasureValue\" has " + std::to_string(_t.treasureValues.size()) +
                                      " values (3 needed: coin, perfect treasure, gem)");
            // Values after the third are dropped before the range check, so they cause no message.
            if (_t.treasureValues.size() > 3) _t.treasureValues.resize(3);
            for (int value : _t.treasureValues)
                if (value < 0 || value > LevelDataParser::kMaxTreasureValue)
                    fileProblem(line, "\"TreasureValue\" " + std::to_string(value) + " is outside 0.." +
                                          std::to_string(LevelDataParser::kMaxTreasureValue) +
                                          " (a payout, up to " + std::to_string(PlayerStats::kLargestMultiplier) +
                                          " times it, must fit the gold)");
        } else {
            fileProblem(line, "missing attribute \"TreasureValue\"");
        }

        // Held back until the difficulty count is known, because the length wanted depends on it.
        std::vector<int> curve;
        const char* curveText = root->Attribute("DiffCurve");
        if (curveText)
            curve = LevelDataParser::numberList(curveText);
        else
            fileProblem(line, "missing attribute \"DiffCurve\"");

        for (const auto* g = root->FirstChildElement("DifficultyGroup"); g;
             g = g->NextSiblingElement("DifficultyGroup"))
            readGroup(g);

        // The difficulty count must name existing groups: the game asks for a board of every level
        // up to it. A count past the groups is cut to them; a bad count falls back to the groups.
        const int groups = int(_t.groups.size());
        // With 3 groups, a declared 5 is reported and becomes 3, a declared 2 stays 2 and the
        // third group remains in the table, and a missing, unreadable or 0 count becomes 3. The
        // last case was reported where the attribute was read, so it gets no second message.
        int levels = declaredLevels && *declaredLevels >= 1 ? *declaredLevels : groups;
        if (levels > groups) {
            if (declaredLevels && *declaredLevels >= 1)
                fileProblem(line, "\"DifficultyLevels\" is " + std::to_string(*declaredLevels) +
                                      " but there are only " + std::to_string(groups) +
                                      " \"DifficultyGroup\" elements");
            levels = groups;
        }
        _t.numDiffLevels = levels;

        if (curveText) {
            // The curve has one value for each step between neighbouring levels: 4 levels need 3
            // values. With no levels the count is taken as 0, since -1 turned into a size_t would
            // be a huge number. A curve that is too short is reported but not filled up.
            const size_t wanted = levels > 0 ? size_t(levels - 1) : 0;
            if (curve.size() != wanted)
                fileProblem(line, "\"DiffCurve\" has " + std::to_string(curve.size()) + " values (" +
                                      std::to_string(wanted) + " needed, one per difficulty step)");
            if (curve.size() > wanted) curve.resize(wanted);
            _t.diffCurve = std::move(curve);
        }
    }

private:
    // Gathers the problems of one level under its group and position. `out` is the table's own
    // list, and `broken` is never reset once set: it alone decides whether the level is kept.
    struct LevelCheck {
        int group;
        int level;
        std::vector<Problem>& out;
        bool broken = false;
        void fail(int line, std::string message) {
            out.push_back({line, group, level, std::move(message)});
            broken = true;
        }
    };

    // The group is added before its levels are read and stays even when it ends up empty, so a
    // later group keeps its place as a difficulty. levelIndex also counts levels that are switched
    // off or left out; a problem therefore names the position in the file, not in the table.
    void readGroup(const tinyxml2::XMLElement* groupElement) {
        const int group = int(_t.groups.size());
        _t.groups.emplace_back();
        int levelIndex = 0;
        for (const auto* l = groupElement->FirstChildElement("LEVEL"); l; l = l->NextSiblingElement("LEVEL"))
            readLevel(l, group, levelIndex++);
        if (_t.groups.back().empty())
            _t.problems.push_back({groupElement->GetLineNum(), group, -1, "the group has no playable level"});
    }

    // Fills one grid from its ROW or PT children; every level must give all 8 rows of 7 values.
    static void readGrid(const tinyxml2::XMLElement* level, const char* name, int32_t (&grid)[7][8],
                         LevelCheck& check) {
        // Counts elements, not good rows: an empty one is reported and skipped, yet the loop still
        // steps on, so the rows after it land where they belong and no "only 7" message follows.
        int row = 0;
        for (const auto* r = level->FirstChildElement(name); r; r = r->NextSiblingElement(name), ++row) {
            const std::string where = std::string(name) + " " + std::to_string(row);
            // The ninth element ends the reading, both to stay inside the grid and to report the
            // surplus once, however many more there are.
            if (row >= LevelDataParser::kRows) {
                check.fail(r->GetLineNum(), std::string("more than 8 ") + name + " elements");
                return;
            }
            const char* text = r->GetText();
            if (!text || !*text) {
                check.fail(r->GetLineNum(), where + " is empty");
                continue;
            }
            std::vector<int> values = LevelDataParser::numberList(text);
            if (values.size() != size_t(LevelDataParser::kColumns)) {
                check.fail(r->GetLineNum(),
                           where + " has " + std::to_string(values.size()) + " values (7 needed)");
                // The column index runs over the values given, so a row of 9 must be cut to 7
                // before it is stored. A short row fills its first columns and leaves the others
                // 0.
                if (values.size() > size_t(LevelDataParser::kColumns))
                    values.resize(LevelDataParser::kColumns);
            }
            // The file gives a row at a time while the grid is indexed by column first, hence the
            // swapped order.
            for (size_t col = 0; col < values.size(); ++col) grid[col][row] = values[col];
        }
        if (row < LevelDataParser::kRows)
            check.fail(level->GetLineNum(),
                       "only " + std::to_string(row) + " " + name + " elements (8 needed)");
    }

    // Attributes come first, then both grids, then the limits that compare the two. The level is
    // built in a local and copied into its group only at the end, so a broken one leaves nothing
    // but its problems.
    void readLevel(const tinyxml2::XMLElement* l, int group, int levelIndex) {
        LevelCheck check{group, levelIndex, _t.problems};
        const int line = l->GetLineNum();
        LEVEL_DESC d;
        // A level switched off with "placed" <= 0 does not exist for the game; nothing to check.
        if (auto placed = strictInt(l->Attribute("placed")); placed && *placed <= 0) return;
        struct Field {
            const char* name;
            int32_t* value;
        };
        // A "placed" that is missing or unreadable passes the test for switched-off levels above
        // and is reported through this table. One that was read is at least 1 by now.
        const Field fields[] = {{"placed", &d.placed},
                                {"interactive", &d.interactive},
                                {"doubletaps", &d.doubletaps},
                                {"path", &d.path},
                                {"perfecttreasures", &d.perfecttreasures},
                                {"piece1", &d.piece1},
                                {"piece2", &d.piece2},
                                {"piece3", &d.piece3}};
        for (const Field& f : fields) {
            const char* text = l->Attribute(f.name);
            if (!text) {
                check.fail(line, std::string("missing attribute \"") + f.name + "\"");
            } else if (auto v = strictInt(text)) {
                *f.value = *v;
            } else {
                check.fail(line, std::string("attribute \"") + f.name + "\" is not an integer");
            }
        }
        // The limits are checked on whatever grid cells were given, so a designer sees every
        // problem at once; they would only be noise on top of a missing or unreadable attribute.
        const bool attributesRead = !check.broken;
        readGrid(l, "ROW", d.tileGrid, check);
        readGrid(l, "PT", d.pieceGrid, check);
        if (attributesRead) checkLimits(d, line, check);
        if (!check.broken) _t.groups[size_t(group)].push_back(d);
    }

    // The limits the board relies on when it lays out the path and the coin pieces.
    static void checkLimits(const LEVEL_DESC& d, int line, LevelCheck& check) {
        // A cell marked in the piece grid counts as a coin cell whatever its tile value, so no
        // cell is counted twice. A cell with no piece and a tile value of 0 or less is in neither
        // count.
        int pathCells = 0;
        int coinCells = 0;
        for (int c = 0; c < LevelDataParser::kColumns; ++c) {
            for (int r = 0; r < LevelDataParser::kRows; ++r) {
                if (d.pieceGrid[c][r] != 0)
                    ++coinCells;
                else if (d.tileGrid[c][r] > 0)
                    ++pathCells;
            }
        }
        auto num = [](int v) { return std::to_string(v); };
        if (d.interactive < 1) check.fail(line, "\"interactive\" is " + num(d.interactive) + " (at least 1)");
        if (d.interactive > pathCells)
            check.fail(line, "\"interactive\" is " + num(d.interactive) + " but only " + num(pathCells) +
                                 " placed cells are not coin-piece cells");
        if (d.doubletaps < 0) check.fail(line, "\"doubletaps\" is negative");
        // Widened to 64 bits because twice a large "doubletaps" overflows an int. As an example, 3
        // double taps need 6 nodes, so an "interactive" of 5 fails.
        if (int64_t(d.doubletaps) * 2 > d.interactive)
            check.fail(line, "2 x \"doubletaps\" (" + num(d.doubletaps) + ") exceeds \"interactive\" (" +
                                 num(d.interactive) + ")");
        // The range is tested first, so that one bad value gives one message and not two.
        if (d.perfecttreasures < 0 || d.perfecttreasures > LevelDataParser::kMaxCoinPieces)
            check.fail(line, "\"perfecttreasures\" is " + num(d.perfecttreasures) + " (0 to 3)");
        else if (d.perfecttreasures > coinCells)
            check.fail(line, "\"perfecttreasures\" is " + num(d.perfecttreasures) + " but only " +
                                 num(coinCells) + " coin-piece cells are marked");

        // A piece is revealed when the revealed steps reach its value, each piece only after the one
        // before. With the Gator on, the path has all "interactive" nodes, so that is the longest
        // path a piece value must stay out of when the level does not have that piece.
        const int32_t* pieces = &d.piece1;
        const int64_t longestPath = d.interactive;
        // Starting at 1 means the first piece can be reached only from a value of 2 on.
        int64_t previous = 1;
        for (int k = 0; k < LevelDataParser::kMaxCoinPieces; ++k) {
            // One piece out of reach ends the search, as no later piece can come before it. With
            // "interactive" 6, one coin piece and values 3, 5, 0, the 3 is the level's own, the 5
            // is reported as reachable, and the 0 ends the loop. With 3, 0, 5 nothing is reported.
            if (pieces[k] <= previous || pieces[k] > longestPath) break;
            previous = pieces[k];
            if (k >= d.perfecttreasures && d.perfecttreasures >= 0)
                check.fail(line, "\"piece" + num(k + 1) + "\" " + num(pieces[k]) +
                                     " can be reached but the level has " + num(d.perfecttreasures) +
                                     " coin pieces (use 0)");
        }
    }

    LevelDataParser::Table& _t;
};

}  // namespace

// Stops at the first character that is not a digit and has no way to report a failure: " -7" gives
// -7, "12abc" gives 12, and "abc" gives 0.
int LevelDataParser::atoiPiece(std::string_view piece) {
    size_t i = 0;
    while (i < piece.size() && isSpace(piece[i])) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    int64_t v = 0;
    for (; i < piece.size() && isDigit(piece[i]); ++i) {
        v = v * 10 + (piece[i] - '0');
        // Clamped after each digit, so v times 10 always fits 64 bits however long the piece is.
        // The clamp is one above INT_MAX so that a negative piece can still reach INT_MIN.
        if (v > int64_t(INT_MAX) + 1) v = int64_t(INT_MAX) + 1;  // saturate where atoi has no defined result
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

std::vector<int> LevelDataParser::numberList(std::string_view text) {
    std::vector<int> values;
    size_t start = 0;
    // "5,,7" gives 5 and 7: the second comma directly follows the first, so that piece is skipped.
    // The last piece ends at the text's end, which puts start one past the size and ends the loop.
    // An empty text gives an empty list.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        if (comma > start) values.push_back(atoiPiece(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return values;
}

LevelDataParser::Table LevelDataParser::parse(std::string_view xml) {
    Table table;
    TableBuilder builder(table);
    // The attribute and text pointers the builder reads belong to this document. The table keeps
    // only numbers and its own strings, so it can outlive the document.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // The size is passed because a string_view need not end in a null character.
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        std::string why = doc.ErrorStr() ? doc.ErrorStr() : "unknown error";
        builder.fileProblem(doc.ErrorLineNum(), "not a well-formed XML document: " + why);
        return table;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("RV_DATA");
    if (!root) {
        builder.fileProblem(0, "no \"RV_DATA\" element");
        return table;
    }
    // Set before the contents are read, so it says that the root exists, not that its values are
    // good; those are judged by the problems.
    table.hasRoot = true;
    builder.readRoot(root);
    return table;
}
