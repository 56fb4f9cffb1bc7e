// Python's plistlib is the reference reader and writer for the save file: whatever we write it
// must load, and whatever it writes we must load.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/ValuePrinter.h"
#include "support/Python.h"
#include "support/TempDir.h"

namespace rv {
namespace {

TEST(PlistInterop, PlistlibLoadsWhatWeWriteWithTheSameValuesAndKeyOrder) {
    RV_REQUIRE_PYTHON(python);
    test::TempDir dir;
    // These values are hard to carry in XML: ]]> and the markup characters need escaping, a bare
    // carriage return would be read back as a line feed, and the bytes value is not valid text, so
    // Python gets it as bytes.
    ValueMap map{
        {"totalLevelsCompleted", 12},
        {"monkeyTimestamp", "1717200000"},
        {"tutorialsActive", true},
        {"idol0", false},
        {"escape <&>", "a < b && c > d ]]>"},
        {"cr", "line\r\nnext"},
        {"unicode", "caf\xc3\xa9 \xf0\x9f\x90\x92"},
        {"big", INT64_MAX},
        {"small", INT64_MIN},
        {"tenth", 0.1},
        {"third", 1.0 / 3.0},
        {"inf", HUGE_VAL},
        {"bytes", std::string("\x00\x01\xff", 3)},
        {"nested", Value(ValueMap{{"list", ValueVector{Value(1), Value("x"), Value(ValueVector{})}}, {"empty", Value(ValueMap{})}})},
    };
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(map, dir / "ours.plist"));
    // Python compares dictionaries without regard to order and treats 1 and 1.0 as equal, so the
    // program checks the key order and two number types separately.
    const char* program = R"(
import plistlib, math
with open("ours.plist", "rb") as f:
    d = plistlib.load(f)
want = {
    "totalLevelsCompleted": 12, "monkeyTimestamp": "1717200000", "tutorialsActive": True, "idol0": False,
    "escape <&>": "a < b && c > d ]]>", "cr": "line\r\nnext", "unicode": "caf\u00e9 \U0001F412",
    "big": 2**63 - 1, "small": -2**63, "tenth": 0.1, "third": 1/3, "inf": math.inf, "bytes": b"\x00\x01\xff",
    "nested": {"list": [1, "x", []], "empty": {}},
}
assert d == want, d
assert list(d.keys()) == list(want.keys()), list(d.keys())
assert type(d["tenth"]) is float and type(d["big"]) is int
print("ok")
)";
    // Runs inside the temporary folder, which is why the program opens ours.plist without a path.
    auto r = test::runPython(python, dir.path(), program);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Exact output, so a program that stops early with exit code 0 does not pass.
    EXPECT_EQ(r.output, "ok\n");
}

TEST(PlistInterop, WeLoadWhatPlistlibWrites) {
    RV_REQUIRE_PYTHON(python);
    test::TempDir dir;
    // 40 repeats make 120 bytes, or 160 base64 characters, which plistlib spreads over several
    // lines. sort_keys=False keeps the order of d; the second file uses the default, which sorts.
    const char* program = R"(
import plistlib, datetime
d = {
    "zeta": 1, "alpha": "text", "neg": -7, "big": 2**63 - 1, "small": -2**63,
    "tenth": 0.1, "third": 1/3, "whole": 2.0, "yes": True, "no": False,
    "escape <&>": "a < b && c > d", "cr": "one\r\ntwo", "unicode": "caf\u00e9 \U0001F412", "empty": "",
    "bytes": b"\x00\x01\xff" * 40,
    "when": datetime.datetime(2024, 2, 29, 12, 30, 5),
    "nested": {"list": [1, "x", [], {}], "deeper": {"k": [True]}},
}
with open("theirs.plist", "wb") as f:
    plistlib.dump(d, f, sort_keys=False)
with open("sorted.plist", "wb") as f:
    plistlib.dump({"b": 1, "a": 2}, f)
print("ok")
)";
    auto r = test::runPython(python, dir.path(), program);
    // Without the two files the rest means nothing, so a failure stops here.
    ASSERT_EQ(r.exitCode, 0) << r.output;

    test::LogCapture log;
    ValueMap m = FileUtils::getInstance()->getValueMapFromFile(dir / "theirs.plist");
    // No line may appear: the types plistlib writes here are read without complaint, the date
    // included.
    EXPECT_TRUE(log.lines.empty());
    ValueMap expected{
        {"zeta", 1}, {"alpha", "text"}, {"neg", -7}, {"big", INT64_MAX}, {"small", INT64_MIN},
        {"tenth", 0.1}, {"third", 1.0 / 3.0}, {"whole", 2.0}, {"yes", true}, {"no", false},
        {"escape <&>", "a < b && c > d"}, {"cr", "one\ntwo"}, {"unicode", "caf\xc3\xa9 \xf0\x9f\x90\x92"},
        {"empty", ""}, {"when", "2024-02-29T12:30:05Z"},
        {"nested", Value(ValueMap{{"list", ValueVector{Value(1), Value("x"), Value(ValueVector{}), Value(ValueMap{})}},
                                  {"deeper", Value(ValueMap{{"k", ValueVector{Value(true)}}})}})},
    };
    // plistlib turns CR LF into LF when it writes, hence "cr" above.
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += std::string("\x00\x01\xff", 3);
    // Added last here but placed before when in the file, so the comparison below cannot depend on
    // key order; the order is checked on its own.
    expected["bytes"] = bytes;
    EXPECT_EQ(m, expected);
    std::vector<std::string> order;
    for (const auto& kv : m) order.push_back(kv.first);
    // File order, not alphabetical: sorted keys would begin with alpha and end with zeta.
    EXPECT_EQ(order.front(), "zeta");
    EXPECT_EQ(order.back(), "nested");

    ValueMap sorted = FileUtils::getInstance()->getValueMapFromFile(dir / "sorted.plist");
    EXPECT_EQ(sorted, (ValueMap{{"a", 2}, {"b", 1}}));
    // The file was sorted by its writer, so a comes first although b was inserted first.
    EXPECT_EQ(sorted.begin()->first, "a");
}

}  // namespace
}  // namespace rv
