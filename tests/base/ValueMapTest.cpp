/*
 * Pins down how ValueMap differs from a sorted std::map: it keeps insertion order, yet still
 * finds, erases and compares entries by key.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rv {
namespace {

std::vector<std::string> keysOf(const ValueMap& m) {
    std::vector<std::string> keys;
    for (const auto& kv : m) keys.push_back(kv.first);
    return keys;
}

TEST(ValueMap, IteratesInInsertionOrderAndOverwriteKeepsThePlace) {
    ValueMap m;
    m["zeta"] = 1;
    m["alpha"] = 2;
    m["mid"] = 3;
    m["zeta"] = 10;
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(m.at("zeta").asInt(), 10);
}

TEST(ValueMap, LookupsAfterEraseStillFindTheRightEntries) {
    ValueMap m{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    EXPECT_EQ(m.erase("b"), 1u);
    EXPECT_EQ(m.erase("b"), 0u);
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"a", "c", "d"}));
    // c and d have moved up one place since b went, so a lookup by their old positions would give
    // wrong values.
    EXPECT_EQ(m.at("c").asInt(), 3);
    EXPECT_EQ(m.find("d")->second.asInt(), 4);
    EXPECT_EQ(m.find("b"), m.end());
    m["b"] = 5;  // comes back at the end
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"a", "c", "d", "b"}));
}

TEST(ValueMap, SubscriptAddsAnEmptyValueButAtDoesNot) {
    ValueMap m;
    // A missing key reads as a null value instead of throwing, and the map stays empty.
    EXPECT_TRUE(m.at("missing").isNull());
    EXPECT_FALSE(m.contains("missing"));
    EXPECT_EQ(m["missing"].asInt(), 0);
    EXPECT_TRUE(m.contains("missing"));
    EXPECT_EQ(m.size(), 1u);
}

TEST(ValueMap, EqualityIgnoresOrderButNotValues) {
    ValueMap a{{"x", 1}, {"y", "s"}};
    ValueMap b{{"y", "s"}, {"x", 1}};
    EXPECT_EQ(a, b);
    b["x"] = 2;
    EXPECT_NE(a, b);
    b["x"] = 1;
    // An extra key makes the maps unequal, even though its value is false.
    b["z"] = false;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace rv
