/*
 * Reports on a loaded level table in three ways: a problem list with a pass or fail code, a JSON
 * dump and a readable summary. Each command prints the problems first; check writes them to its
 * normal output, while dump and stats send them to err so that out carries only data. Any problem
 * makes check return 1, but the other two give up only when the table has no root. The commands
 * only read the table, so their order does not matter.
 */
#include "LevelCommands.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "engine/base/JsonWriter.h"

namespace {
// The outer array follows the first index, giving 7 inner arrays of 8 values. Taking the grid by
// reference keeps both sizes in the type, so a grid of another shape does not compile.
void writeGrid(rv::JsonWriter& json, const int32_t (&grid)[7][8]) {
    json.beginArray();
    for (const auto& column : grid) {
        json.beginArray();
        for (int32_t v : column) json.value(v);
        json.endArray();
    }
    json.endArray();
}

void writeInts(rv::JsonWriter& json, const std::vector<int>& values) {
    json.beginArray();
    for (int v : values) json.value(v);
    json.endArray();
}

// The space goes before every value but the first: 3, 5, 8 becomes "3 5 8", and an empty list
// gives an empty string.
std::string joined(const std::vector<int>& values) {
    std::ostringstream s;
    for (size_t i = 0; i < values.size(); ++i) s << (i ? " " : "") << values[i];
    return s.str();
}
}  // namespace

// A negative group or level is left out. With both present a line reads "file:12: group 2 level 3:
// message".
void LevelCommands::printProblems(std::ostream& out) const {
    for (const auto& p : _table.problems) {
        out << _file << ':' << p.line << ": ";
        if (p.group >= 0) out << "group " << p.group;
        if (p.level >= 0) out << " level " << p.level;
        if (p.group >= 0) out << ": ";
        out << p.message << '\n';
    }
}

int LevelCommands::check(std::ostream& out) const {
    printProblems(out);
    return _table.problems.empty() ? 0 : 1;
}

int LevelCommands::dump(std::ostream& out, std::ostream& err) const {
    printProblems(err);
    if (!_table.hasRoot) return 1;
    rv::JsonWriter json;
    json.beginObject();
    json.field("numDiffLevels", _table.numDiffLevels);
    json.key("idolCosts");
    writeInts(json, _table.idolCosts);
    json.key("treasureValues");
    writeInts(json, _table.treasureValues);
    json.key("diffCurve");
    writeInts(json, _table.diffCurve);
    json.key("groups");
    json.beginArray();
    for (const auto& group : _table.groups) {
        json.beginArray();
        for (const LEVEL_DESC& d : group) {
            json.beginObject();
            json.field("placed", d.placed);
            json.field("interactive", d.interactive);
            json.field("doubletaps", d.doubletaps);
            json.field("path", d.path);
            json.field("perfecttreasures", d.perfecttreasures);
            json.field("piece1", d.piece1);
            json.field("piece2", d.piece2);
            json.field("piece3", d.piece3);
            json.key("tileGrid");
            writeGrid(json, d.tileGrid);
            json.key("pieceGrid");
            writeGrid(json, d.pieceGrid);
            json.endObject();
        }
        json.endArray();
    }
    json.endArray();
    json.endObject();
    // The text is written in one go once the document is complete.
    out << json.str() << '\n';
    return 0;
}

int LevelCommands::stats(std::ostream& out, std::ostream& err) const {
    printProblems(err);
    if (!_table.hasRoot) return 1;
    out << _file << ": " << _table.numDiffLevels << " difficulty levels, curve [" << joined(_table.diffCurve)
        << "], idol costs [" << joined(_table.idolCosts) << "], treasure values ["
        << joined(_table.treasureValues) << "]\n";
    for (size_t g = 0; g < _table.groups.size(); ++g) {
        const auto& group = _table.groups[g];
        // Level k + 1 starts once entry k of the curve is reached.
        int startsAfter = g == 0 ? 0 : (g - 1 < _table.diffCurve.size() ? _table.diffCurve[g - 1] : -1);
        std::vector<int> nodes, doubles, coins;
        for (const LEVEL_DESC& d : group) {
            // Double nodes are counted apart: 12 interactive with 3 double taps gives 9 here.
            nodes.push_back(d.interactive - d.doubletaps);
            doubles.push_back(d.doubletaps);
            coins.push_back(d.perfecttreasures);
        }
        out << "difficulty " << g;
        // With a curve of 5, 12 the groups start from boards 1, 6 and 13. A further group has no
        // curve entry, so startsAfter is -1 and no start is printed.
        if (int(g) >= _table.numDiffLevels)
            out << " (past DifficultyLevels, never played)";
        else if (startsAfter >= 0)
            out << " from board " << startsAfter + 1;
        out << ": " << group.size() << " layouts";
        // An empty group has no smallest or largest value, and reading through the end iterator
        // would be undefined.
        if (!group.empty()) {
            out << ", path " << *std::min_element(nodes.begin(), nodes.end()) << "-"
                << *std::max_element(nodes.begin(), nodes.end()) << " nodes [" << joined(nodes)
                << "], double nodes [" << joined(doubles) << "], coin pieces [" << joined(coins) << "]";
        }
        out << '\n';
    }
    return 0;
}
