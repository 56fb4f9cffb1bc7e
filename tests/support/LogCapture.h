#pragma once
// Collects the log lines raised during a test through the trace (every log line is copied there
// as "log TAG MESSAGE"), with stderr output silenced.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace rv::test {

class LogCapture {
public:
    LogCapture() {
        setLogQuiet(true);
        Trace::openCallback([this](const std::string& line) {
            // "0.000 log TAG MESSAGE" -> "TAG MESSAGE"
            const std::string marker = " log ";
            if (auto p = line.find(marker); p != std::string::npos) lines.push_back(line.substr(p + marker.size()));
        });
    }
    ~LogCapture() {
        Trace::close();
        setLogQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
};

}  // namespace rv::test
