/*
 * Checks a JSON writer by building documents through chained calls and comparing the whole text.
 * The writer places the commas between elements itself; str() gives the text, and isComplete() is
 * true once the outermost container is closed. The earlier tests compare with fixed strings, while
 * the last one writes a file and lets Python parse it, which puts the escaping to the test.
 */
#include "engine/base/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Value.h"
#include "support/Python.h"
#include "support/TempDir.h"

namespace rv {
namespace {

TEST(JsonWriter, PlacesCommasAndNestsContainers) {
    JsonWriter w;
    // The empty array and the empty object are in the path because a comma must separate them just
    // as it does full elements.
    w.beginObject()
        .field("t", 1.5)
        .field("scene", "GameLayer")
        .nullField("gameState")
        .key("path").beginArray()
            .beginObject().key("tile").beginArray().value(1).value(2).endArray().nullField("second").endObject()
            .beginArray().endArray()
            .beginObject().endObject()
        .endArray()
        .field("inputLocked", false)
    .endObject();
    EXPECT_TRUE(w.isComplete());
    EXPECT_EQ(w.str(),
              R"({"t":1.5,"scene":"GameLayer","gameState":null,"path":[{"tile":[1,2],"second":null},[],{}],)"
              R"("inputLocked":false})");
}

// A Value tree (what the save file holds) written as its JSON kinds, maps in their own order.
TEST(JsonWriter, WritesValuesAsTheirJsonKinds) {
    ValueMap inner;
    // Added before a, so the expected text shows insertion order and not sorted keys.
    inner["b"] = Value(true);
    inner["a"] = Value(ValueVector{Value(1), Value(2.5), Value("x\"y"), Value()});
    ValueMap outer;
    outer["big"] = Value(int64_t(1) << 40);
    outer["m"] = Value(inner);
    outer["empty"] = Value(ValueVector{});
    JsonWriter w;
    w.value(Value(outer));
    EXPECT_EQ(w.str(), R"({"big":1099511627776,"m":{"b":true,"a":[1,2.5,"x\"y",null]},"empty":[]})");
    EXPECT_TRUE(w.isComplete());
}

// The integers are the limits of their types. UINT64_MAX passed through a double would come out as
// 18446744073709551616, one too many.
TEST(JsonWriter, NumbersJsonCannotHoldBecomeNull) {
    JsonWriter w;
    w.beginArray()
        .value(std::numeric_limits<double>::quiet_NaN())
        .value(std::numeric_limits<double>::infinity())
        .value(0.1)
        .value(static_cast<long long>(INT64_MIN))
        .value(static_cast<unsigned long long>(UINT64_MAX))
        .endArray();
    EXPECT_EQ(w.str(), "[null,null,0.1,-9223372036854775808,18446744073709551615]");
}

// python's json module is the judge of validity: every awkward string must load back as the
// text we meant (bad UTF-8 as U+FFFD).
TEST(JsonWriter, OutputLoadsInPythonWithTheSameStrings) {
    RV_REQUIRE_PYTHON(python);
    test::TempDir dir;
    // The length 8 keeps the bytes after the embedded zero, where a plain literal would stop at
    // "nul". The cut euro sign leaves two stray bytes and becomes two U+FFFD, one for each.
    const std::string strings[] = {
        "plain", "quote \" backslash \\ slash /", "tab\tnewline\ncr\r", std::string("nul\0byte", 8),
        "\x01\x1f\x7f", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x92", "bad \xff byte", "cut \xe2\x82", "",
    };
    JsonWriter w;
    w.beginObject().key("strings").beginArray();
    for (const auto& s : strings) w.value(s);
    w.endArray().field("big", static_cast<long long>(INT64_MAX)).field("real", 1e-300).endObject();
    test::writeFile(dir / "out.json", w.str());

    // A raw string, so the backslashes reach Python and are its escapes, not those of C++. The
    // relative file name works because the script runs in dir.
    const char* program = R"(
import json, sys
d = json.load(open("out.json", encoding="utf-8"))
want = ["plain", 'quote " backslash \\ slash /', "tab\tnewline\ncr\r", "nul\x00byte", "\x01\x1f\x7f",
        "caf\u00e9 \u20ac \U0001F412", "bad \ufffd byte", "cut \ufffd\ufffd", ""]
assert d["strings"] == want, d["strings"]
assert d["big"] == 9223372036854775807
assert d["real"] == 1e-300
print("ok")
)";
    auto r = test::runPython(python, dir.path(), program);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "ok\n");
}

}  // namespace
}  // namespace rv
