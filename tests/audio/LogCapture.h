#pragma once
// Collects every trace line (log lines arrive as "T log TAG MESSAGE") for the life of the
// object, with stderr logging silenced.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace audiotest {

class LogCapture {
public:
    LogCapture() {
        rv::setLogQuiet(true);
        rv::Trace::openCallback([this](const std::string& line) { _lines.push_back(line); });
    }
    ~LogCapture() {
        rv::Trace::close();
        rv::setLogQuiet(false);
    }
    // Lines whose text after the time stamp starts with `prefix` (e.g. "log rv_audio").
    std::vector<std::string> matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : _lines) {
            const size_t space = l.find(' ');
            if (space != std::string::npos && l.compare(space + 1, prefix.size(), prefix) == 0) out.push_back(l.substr(space + 1));
        }
        return out;
    }
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
};

}  // namespace audiotest
