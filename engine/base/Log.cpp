/*
 * Prints a message to stderr unless g_quiet is set, then passes tag and message, without the
 * priority, to the trace.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <string>

#include "engine/base/Trace.h"

namespace rv {
namespace {
bool g_quiet = false;

char priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose: return 'V';
        case LogPriority::Debug: return 'D';
        case LogPriority::Info: return 'I';
        case LogPriority::Warn: return 'W';
        case LogPriority::Error: return 'E';
    }
    // Reached only when the priority holds a value outside the enumeration.
    return '?';
}
}  // namespace

void setLogQuiet(bool quiet) { g_quiet = quiet; }

void logMessage(LogPriority priority, std::string_view tag, std::string_view message) {
    if (!g_quiet) {
        // The explicit lengths are needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%c/%.*s: %.*s\n", priorityLetter(priority), int(tag.size()), tag.data(),
                     int(message.size()), message.data());
    }
    std::string detail(tag);
    detail += ' ';
    detail += message;
    Trace::emit("log", detail);
}

}  // namespace rv
