#pragma once
// The three commands of ruvanta-levels over one parsed level data file. Each writes to the given
// streams and returns the process exit status.
#include <ostream>
#include <string>

#include "LevelDataParser.h"

class LevelCommands {
public:
    LevelCommands(std::string fileName, LevelDataParser::Table table)
        : _file(std::move(fileName)), _table(std::move(table)) {}

    // Every problem as "FILE:LINE: group G level L: message"; 1 if there is any, else 0.
    int check(std::ostream& out) const;
    // The table as the game keeps it, as JSON on `out`; problems on `err`. 1 without a root.
    int dump(std::ostream& out, std::ostream& err) const;
    // Per difficulty: when it starts, its layouts, path lengths, double nodes and coin pieces.
    int stats(std::ostream& out, std::ostream& err) const;

private:
    void printProblems(std::ostream& out) const;

    std::string _file;
    LevelDataParser::Table _table;
};
