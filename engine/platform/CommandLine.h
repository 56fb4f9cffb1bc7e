#pragma once
// The program's command line: the engine's own options plus those the application adds before
// parsing. Options take their value as "--opt=value" or "--opt value"; an option given twice
// keeps the last value. An optional value is taken only in the "=" form. There are no positional
// arguments.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/LaunchOptions.h"

namespace rv {

class CommandLine {
public:
    // Exit status for an unusable command line.
    static constexpr int kUsageExitCode = 2;

    enum class Arg { None, Required, Optional };

    // An application option. Its value lands in LaunchOptions::extra under `name`.
    struct Option {
        std::string name;       // without the leading "--"
        Arg arg = Arg::None;
        std::string valueName;  // shown in --help, e.g. "N"
        std::string help;       // one line
        // The reason a value is not acceptable, empty when it is; unset accepts every value.
        std::function<std::string(const std::string& value)> check;
        // The option this one only applies with ("" for none): giving it alone is an error.
        std::string needs;
    };

    struct Result {
        LaunchOptions options;
        // Empty on success; otherwise the one line to print on stderr, "<program>: <what is
        // wrong>", after which the program exits with kUsageExitCode.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    // Adds an option after the engine's (replacing an added one of the same name). An engine
    // option's name cannot be taken: that is a programmer error and asserts.
    static void addOption(Option option);
    // The program's name and version, for usage, version and error lines. Until the application
    // names itself: "app", "0".
    static void setProgram(const std::string& name, const std::string& version);
    static const std::string& programName();

    // argv[0] is the program name and is skipped.
    static Result parse(int argc, const char* const* argv);
    static Result parse(const std::vector<std::string>& args);  // without the program name

    // The value checks of the engine's own options, for the application's: a decimal integer in
    // [lo, hi] with nothing around it; a finite decimal number with nothing around it.
    static bool parseInteger(const std::string& s, long long lo, long long hi, long long& out);
    static bool parseReal(const std::string& s, double& out);

    // Usage text for --help: every option with a one-line meaning; ends with a newline.
    static std::string helpText();
    // "<program> <version>\n".
    static std::string versionText();
};

}  // namespace rv
