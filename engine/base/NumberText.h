#pragma once
// The shortest text of a double that reads back as the same value, as std::to_chars writes it
// (fixed or scientific, whichever is shorter, fixed on a tie). Some C++ libraries (the browser
// build's) have no to_chars for double; shortestTextPortable gives the same text through printf.
#include <string>

namespace rv {

std::string shortestText(double value);
std::string shortestTextPortable(double value);

}  // namespace rv
