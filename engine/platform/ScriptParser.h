#pragma once
// Turns the text of an automation script into commands. One command a line; '#' at the start of
// a line or after a blank starts a comment; blank lines are skipped. Grammar:
//   wait S | at S                     S >= 0 seconds
//   tap X Y [X Y ...]                 one or more points, touched together
//   down ID X Y | move ID X Y | up ID X Y | cancel ID
//   tap-cell COL ROW
//   key NAME                          an SDL key name (the rest of the line: "Keypad Enter")
//   pad BUTTON                        an SDL game-controller button name
//   background | foreground | quit
//   screenshot FILE | dump FILE       FILE is the rest of the line
// Any byte sequence is safe input; the first bad line stops the parse. Limits, each refused with
// a line-numbered error like any bad line: a script of at most kMaxScriptBytes, a line (comment
// included, end of line not) of at most kMaxLineBytes, a tap of at most kMaxTapPoints points.
// They keep a hostile or mistaken script (a device, a runaway generator) from holding the game
// before it starts: far above what a test or a person writes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ScriptCommand.h"

namespace rv {

class ScriptParser {
public:
    static constexpr size_t kMaxScriptBytes = size_t(4) << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxTapPoints = 64;

    struct Result {
        std::vector<ScriptCommand> commands;
        // Empty on success, else "line N: <what is wrong>".
        std::string error;
        bool ok() const { return error.empty(); }
    };

    static Result parse(std::string_view text);
    // Reads the file ("-" is stdin) and parses it; errors read "<path>: line N: ..." or
    // "<path>: cannot read: <reason>". Reading stops one byte past kMaxScriptBytes, so an endless
    // source (a pipe, /dev/zero) is refused rather than read into memory.
    static Result parseFile(const std::string& path);
};

}  // namespace rv
