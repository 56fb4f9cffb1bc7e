#pragma once
// The ruvanta command line. Options take their value as "--opt=value" or "--opt value"; an
// option given twice keeps the last value. --autoplay takes its optional accuracy only in the
// "=" form. There are no positional arguments.
#include <string>
#include <vector>

#include "engine/platform/LaunchOptions.h"

namespace rv {

class CommandLine {
public:
    // Exit status for an unusable command line.
    static constexpr int kUsageExitCode = 2;

    struct Result {
        LaunchOptions options;
        // Empty on success; otherwise the one line to print on stderr, "ruvanta: <what is wrong>",
        // after which the program exits with kUsageExitCode.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    // argv[0] is the program name and is skipped.
    static Result parse(int argc, const char* const* argv);
    static Result parse(const std::vector<std::string>& args);  // without the program name

    // Usage text for --help: every option with a one-line meaning; ends with a newline.
    static std::string helpText();
    // "ruvanta <version>\n".
    static std::string versionText();
};

}  // namespace rv
