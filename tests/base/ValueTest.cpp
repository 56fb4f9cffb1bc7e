/*
 * Checks how Value converts, clamps and copies what it holds, be it null, a boolean, a number,
 * text, a vector or a map. In the cases here, scalar accessors answer 0, false or empty text where
 * nothing can be converted. Map access depends on constness: a read-only value of another type
 * gives an empty map, a mutable one turns into a map.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>

namespace rv {
namespace {

// One source value with the result expected from each accessor; name labels the row in a failure
// message.
struct ConversionCase {
    const char* name;
    Value value;
    int asInt;
    bool asBool;
    std::string asString;
};

// The save file depends on these: a key that is absent or empty must read as 0 / false, and
// values written by other tools (strings of digits, reals) must read as the number they show.
TEST(Value, ConvertsBetweenTypes) {
    // asBool isn't derived from asInt: "abc" reads as 0 but true, and of the texts here only the
    // empty one, "0" and "false" are false. Reals print with 17 significant digits, so 2.9 shows
    // as 2.8999999999999999. 2^40 is beyond int and stops at INT_MAX, while asString keeps all its
    // digits.
    const ConversionCase cases[] = {
        {"null", Value(), 0, false, ""},
        {"empty string", Value(""), 0, false, ""},
        {"digits", Value("42"), 42, true, "42"},
        {"digits then junk", Value("17abc"), 17, true, "17abc"},
        {"negative digits", Value("-3"), -3, true, "-3"},
        {"not a number", Value("abc"), 0, true, "abc"},
        {"string zero", Value("0"), 0, false, "0"},
        {"string false", Value("false"), 0, false, "false"},
        {"true", Value(true), 1, true, "true"},
        {"false", Value(false), 0, false, "false"},
        {"integer", Value(7), 7, true, "7"},
        {"zero", Value(0), 0, false, "0"},
        {"real truncates", Value(2.9), 2, true, "2.8999999999999999"},
        {"negative real truncates", Value(-2.9), -2, true, "-2.8999999999999999"},
        {"big integer clamps", Value(int64_t(1) << 40), INT_MAX, true, "1099511627776"},
        {"small integer clamps", Value(-(int64_t(1) << 40)), INT_MIN, true, "-1099511627776"},
        {"vector", Value(ValueVector{Value(1)}), 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, KeepsSixtyFourBitIntegersAndExactReals) {
    EXPECT_EQ(Value(INT64_MAX).asInt64(), INT64_MAX);
    EXPECT_EQ(Value(INT64_MIN).asInt64(), INT64_MIN);
    EXPECT_EQ(Value("9223372036854775807").asInt64(), INT64_MAX);
    EXPECT_EQ(Value(0.1).asDouble(), 0.1);
    EXPECT_EQ(Value("0.25").asDouble(), 0.25);
    // Far beyond 64 bits, so it stops at the limit, as the int conversion does.
    EXPECT_EQ(Value(1e300).asInt64(), INT64_MAX);
}

TEST(Value, ContainerAccessorsOnOtherTypesAreEmptyAndMutableOnesConvert) {
    const Value n(5);
    EXPECT_TRUE(n.asValueMap().empty());
    EXPECT_TRUE(n.asValueVector().empty());

    Value v(5);
    // v isn't const, so the access itself replaces the 5 with a map, into which k then goes.
    v.asValueMap()["k"] = 1;
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    EXPECT_EQ(v.asValueMap().at("k").asInt(), 1);
}

TEST(Value, CopiesOfNestedMapsAreIndependent) {
    ValueMap inner{{"a", 1}};
    Value original(ValueMap{{"inner", Value(inner)}});
    Value copy = original;
    // Writes two levels down: if the copy shared the inner map, original would read 2 as well.
    copy.asValueMap()["inner"].asValueMap()["a"] = 2;
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("a").asInt(), 1);
    EXPECT_EQ(copy.asValueMap().at("inner").asValueMap().at("a").asInt(), 2);
    EXPECT_NE(original, copy);
}

}  // namespace
}  // namespace rv
