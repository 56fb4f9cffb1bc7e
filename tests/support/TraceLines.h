#pragma once
// Picking lines of a kind out of a collected event trace.
#include <string>
#include <vector>

namespace rv::test {

// Lines are "T KIND DETAIL": keeps those whose text after the time stamp starts with `what` as
// whole words ("glow" matches "glow 1 2 full", not "glowing").
inline std::vector<std::string> tracedLines(const std::vector<std::string>& lines, const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string rest = line.substr(space + 1);
        if (rest.compare(0, what.size(), what) == 0 && (rest.size() == what.size() || rest[what.size()] == ' '))
            out.push_back(line);
    }
    return out;
}

}  // namespace rv::test
