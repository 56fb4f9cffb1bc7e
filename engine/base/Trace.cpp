#include "engine/base/Trace.h"

#include <cstdio>

#include <unistd.h>

#include "engine/base/Log.h"

namespace rv {
namespace {
struct TraceState {
    FILE* file = nullptr;
    bool ownsFile = false;
    bool ownsStdout = false;  // "-": the trace holds the original standard output
    std::function<void(const std::string&)> callback;
    std::function<double()> clock;
    bool emitting = false;  // a log line raised while writing must not recurse
};

TraceState& state() {
    static TraceState s;
    return s;
}
}  // namespace

bool Trace::open(const std::string& path) {
    close();
    TraceState& s = state();
    if (path == "-") {
        // The trace takes standard output for itself, so that a reader of it sees nothing but
        // trace lines: whatever else the process prints there (the sound service's error texts,
        // a library's chatter) goes to standard error until the trace is closed.
        std::fflush(stdout);
        int traceFd = dup(STDOUT_FILENO);
        FILE* file = traceFd >= 0 ? fdopen(traceFd, "w") : nullptr;
        if (!file || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
            if (file) std::fclose(file);
            else if (traceFd >= 0) ::close(traceFd);
            logE("trace", "cannot take standard output for the trace");
            return false;
        }
        s.file = file;
        s.ownsFile = true;
        s.ownsStdout = true;
        return true;
    }
    s.file = std::fopen(path.c_str(), "w");
    if (!s.file) {
        logE("trace", "cannot create trace file " + path);
        return false;
    }
    s.ownsFile = true;
    return true;
}

void Trace::openCallback(std::function<void(const std::string&)> sink) {
    close();
    state().callback = std::move(sink);
}

void Trace::close() {
    TraceState& s = state();
    if (s.ownsStdout) {
        // Standard output back where the trace was writing.
        std::fflush(stdout);
        std::fflush(s.file);
        dup2(fileno(s.file), STDOUT_FILENO);
    }
    if (s.file && s.ownsFile) std::fclose(s.file);
    else if (s.file) std::fflush(s.file);
    s.file = nullptr;
    s.ownsFile = false;
    s.ownsStdout = false;
    s.callback = nullptr;
}

bool Trace::isOpen() { return state().file || state().callback; }

void Trace::setClock(std::function<double()> clock) { state().clock = std::move(clock); }

void Trace::emit(std::string_view kind, std::string_view detail) {
    TraceState& s = state();
    if ((!s.file && !s.callback) || s.emitting) return;
    s.emitting = true;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", s.clock ? s.clock() : 0.0);
    std::string line = stamp;
    line += kind;
    if (!detail.empty()) {
        line += ' ';
        line += detail;
    }
    if (s.callback) s.callback(line);
    if (s.file) {
        std::fputs(line.c_str(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    s.emitting = false;
}

}  // namespace rv
