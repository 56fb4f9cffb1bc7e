#pragma once
// Turns the text of an automation script into commands. One command a line; '#' at the start of
// a line or after a blank starts a comment; blank lines are skipped. Grammar:
//   wait S | at S                     S >= 0 seconds
//   tap X Y [X Y ...]                 one or more points, touched together
//   down ID X Y | move ID X Y | up ID X Y | cancel ID
//   tap-cell COL ROW
//   background | foreground | quit
//   screenshot FILE | dump FILE       FILE is the rest of the line
// Any byte sequence is safe input; the first bad line stops the parse.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ScriptCommand.h"

namespace rv {

class ScriptParser {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        // Empty on success, else "line N: <what is wrong>".
        std::string error;
        bool ok() const { return error.empty(); }
    };

    static Result parse(std::string_view text);
    // Reads the file ("-" is stdin) and parses it; errors read "<path>: line N: ..." or
    // "<path>: cannot read: <reason>".
    static Result parseFile(const std::string& path);
};

}  // namespace rv
