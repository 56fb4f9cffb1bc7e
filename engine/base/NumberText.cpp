/*
 * Turns a double into the shortest text that reads back as the same value. std::to_chars does this
 * where the library supports it; otherwise the portable routine searches for the fewest digits,
 * then picks fixed or scientific notation.
 */
#include "engine/base/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>

namespace rv {

std::string shortestText(double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminator, so r.ptr marks the end.
    return std::string(buf, r.ptr);
#else
    return shortestTextPortable(value);
#endif
}

std::string shortestTextPortable(double value) {
    if (value != value) return "nan";
    // Negative zero compares equal to zero, so only signbit can tell them apart.
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";
    std::string sign = value < 0 ? "-" : "";
    if (value < 0) value = -value;
    if (value > 1.7976931348623157e308) return sign + "inf";
    // The fewest significant digits that read back exactly.
    char buf[64];
    // Precision counts digits after the point, so 16 means 17 significant digits, enough for any
    // double.
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    // buf is "d.ddde+XX": the digits without the point, and the decimal exponent.
    std::string text = buf;
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : "");
    const int n = int(digits.size());

    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number in fixed notation is written with its exact digits, not zero-padded.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        fixed = whole;
    } else if (exponent >= 0) {
        // For 12.5 the digits are "125" and the exponent is 1, giving "12" and "5" around the
        // point.
        fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    } else {
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + exp;
    // Fixed wins a tie: 0.00012 and 1.2e-04 are equally long, while 100000 becomes 1e+05.
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace rv
