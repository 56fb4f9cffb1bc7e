#pragma once
// One line per message on stderr, "P/TAG: message", in the manner of the Android system log the
// game was written against; every line is also copied to the event trace as "log TAG MESSAGE".
#include <string>
#include <string_view>

namespace rv {

enum class LogPriority { Verbose, Debug, Info, Warn, Error };

void logMessage(LogPriority priority, std::string_view tag, std::string_view message);

inline void logD(std::string_view tag, std::string_view message) { logMessage(LogPriority::Debug, tag, message); }
inline void logI(std::string_view tag, std::string_view message) { logMessage(LogPriority::Info, tag, message); }
inline void logW(std::string_view tag, std::string_view message) { logMessage(LogPriority::Warn, tag, message); }
inline void logE(std::string_view tag, std::string_view message) { logMessage(LogPriority::Error, tag, message); }

// Silences stderr output (tests that provoke errors on purpose); the trace still receives lines.
void setLogQuiet(bool quiet);

}  // namespace rv
