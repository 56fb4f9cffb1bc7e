#pragma once
// The event trace: one line per happening, "T KIND DETAIL", T the engine clock in seconds with
// three decimals. Closed by default; the platform layer opens it for --trace.
#include <functional>
#include <string>
#include <string_view>

namespace rv {

class Trace {
public:
    // Opens the sink: "-" is stdout, anything else a file truncated on open. Returns false (and
    // logs) when the file cannot be created. While the trace writes to stdout, anything else the
    // process prints to stdout goes to stderr instead, so stdout carries trace lines only;
    // close() puts stdout back.
    static bool open(const std::string& path);
    // Tests collect lines in memory instead of a file.
    static void openCallback(std::function<void(const std::string& line)> sink);
    static void close();
    static bool isOpen();

    // The clock the lines are stamped with; the Director installs the engine clock.
    static void setClock(std::function<double()> clock);

    static void emit(std::string_view kind, std::string_view detail);
};

}  // namespace rv
