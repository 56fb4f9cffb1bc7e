// The printf-based shortest text must write exactly what std::to_chars writes, because saves
// written by the browser build and by the desktop are compared and read by the same code.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>

#include "engine/base/NumberText.h"

namespace {

// With no format or precision given, to_chars writes the shortest text that reads back as the same
// double. It adds no terminator, so the string has to end at r.ptr.
std::string viaToChars(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

TEST(NumberText, PortableMatchesToCharsOnChosenValues) {
    // Among them are both zeros, the smallest subnormal 5e-324, the largest finite double, and
    // 2^53 + 1, which is stored as 9007199254740992.
    const double cases[] = {0.0,    -0.0,   1.0,      -1.0,      0.1,     0.5,        1.0 / 3.0,   2.0 / 3.0,
                            100.0,  1e15,   1e16,     1e17,      1e21,    1.5e300,    1e-5,        1e-4,
                            0.001,  123.456, 1e-300,  5e-324,    1.7976931348623157e308,  12345678901234567890.0,
                            0.3,    4.35,   1e100,    65536.0,   9007199254740993.0,      2.5e-7,  123456.0};
    for (double v : cases) EXPECT_EQ(rv::shortestTextPortable(v), viaToChars(v)) << v;
}

TEST(NumberText, PortableMatchesToCharsOnRandomBitPatterns) {
    // The fixed seed repeats the same values on each run.
    std::mt19937_64 rng(525);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Only NaN differs from itself; infinities still go through the comparison.
        if (v != v) continue;
        ASSERT_EQ(rv::shortestTextPortable(v), viaToChars(v)) << bits;
    }
}

TEST(NumberText, PortableMatchesToCharsOnGameScaleValues) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> seconds(0.0, 5000.0);
    for (int i = 0; i < 5000; ++i) {
        double v = seconds(rng);
        ASSERT_EQ(rv::shortestTextPortable(v), viaToChars(v)) << v;
        // Frame times at 60 a second: 1/60 has no exact binary form, so such values need many
        // digits.
        double frames = double(i) / 60.0;
        ASSERT_EQ(rv::shortestTextPortable(frames), viaToChars(frames)) << frames;
    }
}

}  // namespace
