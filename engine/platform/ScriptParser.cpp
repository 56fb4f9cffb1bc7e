/*
 * Turns script text into a list of commands, or into one error message and no commands. The text
 * is cut at line ends; each line loses its comment and outer blanks, is split into words and goes
 * to a LineParser, which fills one ScriptCommand. Helpers down the chain report failure as a
 * message, with an empty string meaning success. The line number is put in front on the way out,
 * and the path too when the text came from a file. The first failure ends the parse and drops the
 * commands gathered so far.
 */
#include "engine/platform/ScriptParser.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rv {
namespace {

// '\n' is absent because lines are already cut at it; '\r' is here so that scripts with CRLF line
// ends parse the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A '#' inside a word stays: "dump out#1.json" is kept whole, while "wait 1 # pause" becomes "wait
// 1 ".
std::string_view stripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
    return line;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Runs of blanks count as one separator, so no word is empty. A trimmed, non-empty line gives at
// least one word, which LineParser relies on.
std::vector<std::string> split(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        size_t b = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > b) words.emplace_back(s.substr(b, i - b));
    }
    return words;
}

// Keeps stray bytes out of the error line.
std::string shown(const std::string& word) {
    std::string out;
    // Cut to 40 bytes. The unsigned type makes bytes from 0x80 up compare as large values, so each
    // byte of a UTF-8 letter becomes its own '?'.
    for (unsigned char c : word.substr(0, 40)) out += (c < 0x20 || c >= 0x7f) ? '?' : char(c);
    return out;
}

// Accepts the word only if strtod consumes all of it; out is untouched on failure. The finite test
// refuses "inf", "nan" and overflow such as "1e999".
bool toReal(const std::string& s, double& out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // An empty word needs its own test: strtod would stop at its terminating NUL and look
    // successful.
    if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool toInt(const std::string& s, int& out) {
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The INT limits matter where long is wider than int: 3000000000 then fits the long but not
    // the int. "1.5" fails because parsing stops at the dot.
    if (s.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

// Parses a single line. The words serve commands with separate arguments; the uncut text serves
// those whose argument may hold spaces.
class LineParser {
public:
    // rest must start with the command name, since its length is cut off to reach the argument,
    // and it is only a view, so the text must outlive the parser.
    LineParser(std::vector<std::string> words, std::string_view rest) : _w(std::move(words)), _rest(rest) {}

    // Fills cmd, or returns what is wrong.
    std::string parse(ScriptCommand& cmd) {
        const std::string& name = _w[0];
        using K = ScriptCommand::Kind;
        if (name == "wait" || name == "at") {
            cmd.kind = name == "wait" ? K::Wait : K::At;
            if (auto e = count(1); !e.empty()) return e;
            if (!toReal(_w[1], cmd.seconds) || cmd.seconds < 0) return "'" + shown(_w[1]) + "' is not a number of seconds >= 0";
            return {};
        }
        if (name == "tap") {
            cmd.kind = K::Tap;
            // A valid tap has an odd number of words, the name plus pairs: "tap 10 20 30 40" has 5
            // and gives two points, "tap 10 20 30" has 4 and is refused.
            if (_w.size() < 3 || _w.size() % 2 == 0) return "tap needs X Y pairs";
            if (const size_t points = (_w.size() - 1) / 2; points > ScriptParser::kMaxTapPoints)
                return "tap of " + std::to_string(points) + " points (at most " +
                       std::to_string(ScriptParser::kMaxTapPoints) + ")";
            for (size_t i = 1; i < _w.size(); i += 2) {
                Vec2 p;
                if (auto e = point(i, p); !e.empty()) return e;
                cmd.points.push_back(p);
            }
            return {};
        }
        if (name == "down" || name == "move" || name == "up") {
            cmd.kind = name == "down" ? K::Down : name == "move" ? K::Move : K::Up;
            // The count comes first because touchId() and point() index the words without checking
            // that they exist.
            if (auto e = count(3); !e.empty()) return e;
            if (auto e = touchId(cmd.id); !e.empty()) return e;
            Vec2 p;
            if (auto e = point(2, p); !e.empty()) return e;
            cmd.points.push_back(p);
            return {};
        }
        if (name == "cancel") {
            cmd.kind = K::Cancel;
            if (auto e = count(1); !e.empty()) return e;
            return touchId(cmd.id);
        }
        if (name == "tap-cell") {
            cmd.kind = K::TapCell;
            if (auto e = count(2); !e.empty()) return e;
            if (!toInt(_w[1], cmd.col) || !toInt(_w[2], cmd.row)) return "tap-cell needs whole-number COL ROW";
            return {};
        }
        if (name == "key") {
            cmd.kind = K::Key;
            // The rest of the line: some of SDL's names have a space ("Keypad Enter").
            const std::string keyName(trim(_rest.substr(name.size())));
            // A bare "key" counts as unknown without asking SDL.
            const SDL_Keycode code = keyName.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(keyName.c_str());
            if (code == SDLK_UNKNOWN)
                return "'" + shown(keyName) +
                       "' is not an SDL key name (Return, Space, Up, Left, Escape, B, ...)";
            // Stores SDL's own spelling rather than the script's, so that two spellings of one key
            // compare equal when the runner looks for a held key.
            cmd.name = SDL_GetKeyName(code);
            return {};
        }
        if (name == "pad") {
            cmd.kind = K::Pad;
            if (auto e = count(1); !e.empty()) return e;
            // Name to button and back to name, again to store one spelling per button.
            const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(_w[1].c_str());
            const char* canonical = button == SDL_CONTROLLER_BUTTON_INVALID
                                        ? nullptr
                                        : SDL_GameControllerGetStringForButton(button);
            if (!canonical)
                return "'" + shown(_w[1]) +
                       "' is not a game-controller button (a, b, x, y, back, start, dpup, ...)";
            cmd.name = canonical;
            return {};
        }
        if (name == "background" || name == "foreground" || name == "quit") {
            cmd.kind = name == "background" ? K::Background : name == "foreground" ? K::Foreground : K::Quit;
            return count(0);
        }
        if (name == "screenshot" || name == "dump") {
            cmd.kind = name == "dump" ? K::Dump : K::Screenshot;
            // Taken from the whole line, so a file name may contain spaces; blanks around it are
            // dropped.
            std::string_view path = trim(_rest.substr(name.size()));
            if (path.empty()) return name + " needs a file name";
            cmd.path = std::string(path);
            return {};
        }
        return "unknown command '" + shown(name) + "'";
    }

private:
    // Compares the arguments after the command name with n; "wait 1 2" gives "wait takes 1
    // argument, not 2".
    std::string count(size_t n) {
        if (_w.size() - 1 == n) return {};
        return _w[0] + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ", not " +
               std::to_string(_w.size() - 1);
    }
    std::string touchId(int& id) {
        if (!toInt(_w[1], id) || id < 0) return "'" + shown(_w[1]) + "' is not a touch id (a whole number >= 0)";
        return {};
    }
    // i is the index of X and Y is the word after it; the caller has made sure both exist.
    std::string point(size_t i, Vec2& p) {
        // Far beyond any screen yet well inside float: a larger value would reach the dispatcher
        // and the trace as an infinite position.
        constexpr double kLimit = 1e6;
        double x, y;
        if (!toReal(_w[i], x) || !toReal(_w[i + 1], y) || std::fabs(x) > kLimit || std::fabs(y) > kLimit)
            return "'" + shown(_w[i]) + " " + shown(_w[i + 1]) + "' is not a point X Y (each within +-1000000)";
        p = Vec2(float(x), float(y));
        return {};
    }

    std::vector<std::string> _w;
    std::string_view _rest;
};

}  // namespace

ScriptParser::Result ScriptParser::parse(std::string_view text) {
    Result r;
    if (text.size() > kMaxScriptBytes) {
        // Named by the line the first byte past the limit is on.
        const std::string_view kept = text.substr(0, kMaxScriptBytes + 1);
        // The byte past the limit is left out of the count: if it is itself a newline, it still
        // belongs to the line it ends.
        const size_t line = size_t(std::count(kept.begin(), kept.end() - 1, '\n')) + 1;
        r.error = "line " + std::to_string(line) + ": the script is longer than " +
                  std::to_string(kMaxScriptBytes) + " bytes";
        return r;
    }
    int lineNo = 0;
    size_t pos = 0;
    // The <= lets an empty last line through, so empty text takes one pass and succeeds with no
    // commands. A line without a newline sets pos past the end, which stops the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Measured on the raw line, before the comment is removed, so a long comment counts too.
        if (raw.size() > kMaxLineBytes) {
            r.commands.clear();
            r.error = "line " + std::to_string(lineNo) + ": longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return r;
        }
        std::string_view line = trim(stripComment(raw));
        if (line.empty()) continue;
        // The number and SDL name lookups read C strings and would stop at a NUL, accepting "1"
        // and ignoring what follows it. A NUL inside a comment is already gone here.
        if (line.find('\0') != std::string_view::npos) {
            r.commands.clear();
            r.error = "line " + std::to_string(lineNo) + ": NUL byte";
            return r;
        }
        ScriptCommand cmd;
        cmd.line = lineNo;
        LineParser lp(split(line), line);
        if (std::string e = lp.parse(cmd); !e.empty()) {
            r.commands.clear();
            r.error = "line " + std::to_string(lineNo) + ": " + e;
            return r;
        }
        r.commands.push_back(std::move(cmd));
    }
    return r;
}

// Reads the source in binary, so line ends reach parse() as they are, then prefixes any parse
// error with where the script came from.
ScriptParser::Result ScriptParser::parseFile(const std::string& path) {
    FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        Result r;
        r.error = path + ": cannot read: " + std::strerror(errno);
        return r;
    }
    std::string text;
    char buf[4096];
    // The size is tested before each read, so the text passes the limit by at most one buffer,
    // which is enough for parse() to refuse it.
    size_t n;
    while (text.size() <= kMaxScriptBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool failed = std::ferror(f);
    // Saved before fclose, which may change errno.
    int err = errno;
    if (f != stdin) std::fclose(f);
    Result r;
    if (failed) {
        r.error = path + ": cannot read: " + std::strerror(err);
        return r;
    }
    r = parse(text);
    if (!r.ok()) r.error = (path == "-" ? std::string("script on stdin") : path) + ": " + r.error;
    return r;
}

}  // namespace rv
