// Fuzz target for the automation script reader (--script): any bytes give either commands that
// keep the grammar's promises or one error line that names a line of the input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rv::ScriptParser::Result r = rv::ScriptParser::parse(text);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';

    if (!r.ok()) {
        // "line N: what", N within the input, printable (it goes to stderr as one line).
        if (r.error.rfind("line ", 0) != 0) std::abort();
        const long n = std::strtol(r.error.c_str() + 5, nullptr, 10);
        if (n < 1 || size_t(n) > lines) std::abort();
        for (char c : r.error)
            if (c == '\n' || c == '\r' || c == '\0') std::abort();
        return 0;
    }
    int previousLine = 0;
    for (const rv::ScriptCommand& c : r.commands) {
        if (c.line <= previousLine || size_t(c.line) > lines) std::abort();
        previousLine = c.line;
        using K = rv::ScriptCommand::Kind;
        switch (c.kind) {
            case K::Wait:
            case K::At:
                if (!std::isfinite(c.seconds) || c.seconds < 0) std::abort();
                break;
            case K::Tap:
                if (c.points.empty()) std::abort();
                break;
            case K::Down:
            case K::Move:
            case K::Up:
                if (c.points.size() != 1) std::abort();
                break;
            case K::Screenshot:
            case K::Dump:
                if (c.path.empty()) std::abort();
                break;
            default:
                break;
        }
        for (const rv::Vec2& p : c.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    }
    return 0;
}
