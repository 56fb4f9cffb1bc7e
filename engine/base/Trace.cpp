#include "engine/base/Trace.h"

#include <cstdio>

#include "engine/base/Log.h"

namespace rv {
namespace {
struct TraceState {
    FILE* file = nullptr;
    bool ownsFile = false;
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
        s.file = stdout;
        s.ownsFile = false;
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
    if (s.file && s.ownsFile) std::fclose(s.file);
    else if (s.file) std::fflush(s.file);
    s.file = nullptr;
    s.ownsFile = false;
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
