/*
 * Turns command-line arguments into LaunchOptions and builds the help and version text from the
 * same option tables. Engine options sit in a fixed table and those registered through addOption
 * in a second, growing one; lookup and help go through both, engine rows first. parse() takes
 * arguments left to right, finds the row for each name and lets its apply function check and store
 * the value, stopping at the first problem. The tables and the program name are process-wide
 * statics, so addOption and setProgram must run before the parse or help text that should reflect
 * them.
 */
#include "engine/platform/CommandLine.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace rv {
namespace {

// Accepts a base 10 integer that fills the whole string and lies in lo..hi; out is untouched on
// failure. The first-character test is needed because strtoll skips leading blanks and would
// accept " 5".
bool parseInteger(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // end stops at the first unread character: "12x" leaves it on 'x' and "abc" on 'a', so both
    // fail.
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Same contract as parseInteger without a range. The isfinite test turns away "inf", "nan" and
// overflowing input such as "1e999", all of which strtod reads without complaint.
bool parseReal(const std::string& s, double& out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

using Arg = CommandLine::Arg;

struct OptionSpec {
    std::string name;
    Arg arg;
    std::string valueName;
    std::string help;
    // Stores the value; returns the reason when it is not acceptable.
    std::function<std::string(LaunchOptions&, const std::string&)> apply;
    // Name of another option that must also be given; empty means no condition. parse() checks it
    // for added options only.
    std::string needs = {};
};

struct Program {
    std::string name = "app";
    std::string version = "0";
};

// A function-local static is built on first use, so this also works when called during static
// initialisation.
Program& program() {
    static Program p;
    return p;
}

// Returns the reason for refusal, or an empty string once the value is stored; "--assets=" ends up
// here and is refused.
std::string needNonEmpty(const std::string& v, std::string& field) {
    if (v.empty()) return "is empty";
    field = v;
    return {};
}

const std::vector<OptionSpec>& engineTable() {
    static const std::vector<OptionSpec> specs = {
        {"headless", Arg::None, "", "no window, no audio device, simulated clock (1/60 s a frame)",
         [](LaunchOptions& o, const std::string&) { o.headless = true; return std::string(); }},
        {"seed", Arg::Required, "N", "seed the random generator with N instead of the time",
         [](LaunchOptions& o, const std::string& v) {
             long long n;
             // The bounds are those of long, so the cast below loses nothing even where long is 32
             // bits.
             if (!parseInteger(v, LONG_MIN, LONG_MAX, n)) return std::string("must be an integer");
             o.seed = long(n);
             return std::string();
         }},
        {"now", Arg::Required, "EPOCH", "use EPOCH (seconds since 1970) as the calendar time",
         [](LaunchOptions& o, const std::string& v) {
             long long n;
             if (!parseInteger(v, 0, INT64_MAX, n)) return std::string("must be a whole number of seconds >= 0");
             o.now = int64_t(n);
             return std::string();
         }},
        {"writable-dir", Arg::Required, "DIR", "folder of the save file (default under $XDG_DATA_HOME)",
         [](LaunchOptions& o, const std::string& v) { return needNonEmpty(v, o.writableDir); }},
        {"assets", Arg::Required, "DIR", "asset root holding SD/ Data/ Sound/",
         [](LaunchOptions& o, const std::string& v) { return needNonEmpty(v, o.assetsDir); }},
        {"script", Arg::Required, "FILE", "play the timed input commands of FILE (- reads stdin)",
         [](LaunchOptions& o, const std::string& v) { return needNonEmpty(v, o.scriptPath); }},
        {"trace", Arg::Required, "FILE", "write the event trace to FILE (- writes stdout)",
         [](LaunchOptions& o, const std::string& v) { return needNonEmpty(v, o.tracePath); }},
        {"seconds", Arg::Required, "S", "stop after S seconds of engine clock, saving as on quit",
         [](LaunchOptions& o, const std::string& v) {
             double s;
             if (!parseReal(v, s) || s <= 0) return std::string("must be a number of seconds > 0");
             o.seconds = s;
             return std::string();
         }},
        {"window", Arg::Required, "WxH", "window size in pixels, e.g. 576x768",
         [](LaunchOptions& o, const std::string& v) {
             // "576x768" splits at index 3 into "576" and "768". A second 'x' stays in the height
             // part and makes it fail. Both halves are parsed before either is stored.
             size_t x = v.find('x');
             long long w, h;
             if (x == std::string::npos || !parseInteger(v.substr(0, x), 1, 16384, w) ||
                 !parseInteger(v.substr(x + 1), 1, 16384, h))
                 return std::string("must be WIDTHxHEIGHT, each 1 to 16384");
             o.windowWidth = int(w);
             o.windowHeight = int(h);
             return std::string();
         }},
        {"fullscreen", Arg::None, "", "fill the screen",
         [](LaunchOptions& o, const std::string&) { o.fullscreen = true; return std::string(); }},
        {"mute", Arg::None, "", "no sound",
         [](LaunchOptions& o, const std::string&) { o.mute = true; return std::string(); }},
        {"help", Arg::None, "", "show this text and exit",
         [](LaunchOptions& o, const std::string&) { o.help = true; return std::string(); }},
        {"version", Arg::None, "", "show the version and exit",
         [](LaunchOptions& o, const std::string&) { o.version = true; return std::string(); }},
    };
    return specs;
}

// Growing this vector can move its rows, so a pointer from findSpec must not be kept across
// addOption.
std::vector<OptionSpec>& addedTable() {
    static std::vector<OptionSpec> specs;
    return specs;
}

const OptionSpec* findIn(const std::vector<OptionSpec>& specs, const std::string& name) {
    for (const auto& s : specs)
        if (name == s.name) return &s;
    return nullptr;
}

const OptionSpec* findSpec(const std::string& name) {
    const OptionSpec* spec = findIn(engineTable(), name);
    return spec ? spec : findIn(addedTable(), name);
}

// Command lines come from shells and scripts; keep odd bytes from turning the error line into
// something unreadable.
std::string printable(const std::string& s) {
    std::string out;
    // The unsigned type keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative and
    // becoming '?'.
    for (unsigned char c : s.substr(0, 80)) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    if (s.size() > 80) out += "...";
    return out;
}

}  // namespace

bool CommandLine::parseInteger(const std::string& s, long long lo, long long hi, long long& out) {
    // The rv:: qualifier picks the free function; unqualified, the call would find this member and
    // recurse forever.
    return rv::parseInteger(s, lo, hi, out);
}

bool CommandLine::parseReal(const std::string& s, double& out) { return rv::parseReal(s, out); }

void CommandLine::addOption(Option option) {
    assert(!option.name.empty() && !findIn(engineTable(), option.name) && "an engine option cannot be replaced");
    std::string name = option.name;
    auto check = std::move(option.check);
    OptionSpec spec{name, option.arg, option.valueName, option.help,
                    [name, check](LaunchOptions& o, const std::string& v) {
                        // Without a check function every value is accepted.
                        std::string why = check ? check(v) : std::string();
                        // A flag is stored with an empty value, so the key's presence is what
                        // marks it as given.
                        if (why.empty()) o.extra[name] = v;
                        return why;
                    },
                    option.needs};
    std::vector<OptionSpec>& added = addedTable();
    // Registering a name again replaces its row in place, keeping its position in the help text.
    for (auto& s : added)
        if (s.name == name) {
            s = std::move(spec);
            return;
        }
    added.push_back(std::move(spec));
}

void CommandLine::setProgram(const std::string& name, const std::string& version) {
    program().name = name;
    program().version = version;
}

const std::string& CommandLine::programName() { return program().name; }

CommandLine::Result CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Skips the program name; a null entry becomes "", which parse() rejects as an unexpected
    // argument.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args);
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result r;
    // Returns a copy of the result, still holding the options applied before the error.
    auto error = [&r](const std::string& what) {
        r.error = programName() + ": " + what;
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // rfind from position 0 is a prefix test. A bare "--" is refused too, so it does not end
        // the options.
        if (a.rfind("--", 0) != 0 || a.size() == 2) return error("unexpected argument '" + printable(a) + "'");
        size_t eq = a.find('=');
        // "--seed=42" has eq 6, giving the name "seed" (4 characters from index 2) and the value
        // "42". Only the first '=' splits, so a value may contain more.
        std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionSpec* spec = findSpec(name);
        if (!spec) return error("unknown option --" + printable(name) + " (see --help)");
        std::string value;
        bool hasValue = eq != std::string::npos;
        if (hasValue) value = a.substr(eq + 1);
        switch (spec->arg) {
            case Arg::None:
                if (hasValue) return error("--" + name + " takes no value");
                break;
            // An optional value must be attached with '='; the next argument is not consumed.
            case Arg::Optional:
                if (hasValue && value.empty()) return error("--" + name + "= needs a value after '='");
                break;
            case Arg::Required:
                if (!hasValue) {
                    if (i + 1 >= args.size()) return error("--" + name + " needs a value (" + spec->valueName + ")");
                    // The next argument is taken as it stands, even with leading dashes, which
                    // lets "--seed -5" work.
                    value = args[++i];
                }
                break;
        }
        std::string why = spec->apply(r.options, value);
        if (!why.empty()) return error("bad value '" + printable(value) + "' for --" + name + ": " + why);
    }
    // Checked after the loop so the two options may come in either order.
    for (const auto& s : addedTable())
        if (!s.needs.empty() && r.options.has(s.name) && !r.options.has(s.needs))
            return error("--" + s.name + " only applies with --" + s.needs);
    return r;
}

std::string CommandLine::helpText() {
    std::string out = "usage: " + programName() + " [options]\n\noptions:\n";
    std::vector<const OptionSpec*> all;
    for (const auto& s : engineTable()) all.push_back(&s);
    for (const auto& s : addedTable()) all.push_back(&s);
    for (const OptionSpec* sp : all) {
        const OptionSpec& s = *sp;
        std::string left = std::string("  --") + s.name;
        if (s.arg == Arg::Required) left += std::string(" ") + s.valueName;
        if (s.arg == Arg::Optional) left += std::string("[=") + s.valueName + "]";
        // Help starts at column 24: "  --headless" is 12 characters and gets 12 spaces. Longer
        // entries get a single space instead.
        if (left.size() < 24) left.append(24 - left.size(), ' ');
        else left += ' ';
        out += left + s.help + "\n";
    }
    out += "\nValues may also be given as --option=value. Exit status 2 means a bad command line.\n";
    return out;
}

// Gives "app 0" and a newline until setProgram has been called.
std::string CommandLine::versionText() { return programName() + " " + program().version + "\n"; }

}  // namespace rv
