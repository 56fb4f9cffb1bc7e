/*
 * Checks the property list writer and reader against each other and against fixed text. Values are
 * written and parsed back, the writer's exact layout is compared, and tables of documents are
 * either read to an expected value or rejected. Log lines are captured alongside, because the
 * reader's contract covers them too: a rejected document yields no value and one line, while a
 * clamped integer yields a value and a line. The last test goes through the FileUtils calls that
 * read a map from memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"
#include "engine/files/PlistWriter.h"
#include "support/LogCapture.h"
#include "support/ValuePrinter.h"

namespace rv {
namespace {

// An empty optional means the document was rejected, so callers assert on the result before they
// dereference it. The last argument is the source name that log lines carry.
std::optional<Value> parse(const std::string& text) { return PlistReader::parse(text.data(), text.size(), "test"); }

// Puts an object inside the XML declaration and the plist element. The object is not checked, so
// malformed fragments can be wrapped as well.
std::string wrap(const std::string& object) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + object + "\n</plist>\n";
}

// The keys are deliberately not in alphabetical order, so a writer or reader that sorted them
// would fail the order check. The strings hold what XML handling tends to damage: markup
// characters, the CDATA end mark, leading and trailing blanks, and carriage returns, which a
// parser turns into line feeds unless they are written as character references. The prefix test
// cuts up the same map.
ValueMap richMap() {
    ValueMap nested{{"inner", ValueVector{Value(1), Value("two"), Value(ValueMap{{"deep", true}})}}};
    return ValueMap{
        {"zeta", 1},
        {"alpha", "text"},
        {"escape <&> \"'", "a < b && c > d ]]> \"q\" 'a'"},
        {"whitespace", "  lead\n\ttab\r\nCRLF trail  "},
        {"unicode", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x92"},
        {"empty", ""},
        {"only spaces", "  "},
        {" \t\n", "only whitespace key"},
        {"big", INT64_MAX},
        {"small", INT64_MIN},
        {"negative", -42},
        {"tenth", 0.1},
        {"tiny", 1e-300},
        {"third", 1.0 / 3.0},
        {"whole real", 2.0},
        {"yes", true},
        {"no", false},
        {"nested", Value(nested)},
        {"empty dict", Value(ValueMap{})},
        {"empty array", Value(ValueVector{})},
        {"", "empty key"},
    };
}

TEST(Plist, WriteThenReadGivesTheSameValuesInTheSameOrder) {
    ValueMap original = richMap();
    auto back = parse(PlistWriter::write(original));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->getType(), Value::Type::MAP);
    const ValueMap& m = back->asValueMap();
    EXPECT_EQ(m, original);
    auto a = original.begin();
    // Walks both maps in step to compare the keys by position. Checking both ends keeps the walk
    // in bounds if the sizes differ.
    for (auto b = m.begin(); b != m.end() && a != original.end(); ++a, ++b) EXPECT_EQ(a->first, b->first);
    // Types survive too: a whole real stays a real, an integer an integer.
    EXPECT_EQ(m.at("whole real").getType(), Value::Type::FLOAT);
    EXPECT_EQ(m.at("zeta").getType(), Value::Type::INTEGER);
}

// Two of these need more than an equality check: NaN is unequal to itself, and -0.0 compares equal
// to 0.0, so just the sign bit shows that the minus survived.
TEST(Plist, NonFiniteRealsRoundTrip) {
    auto back = parse(PlistWriter::write(ValueMap{
        {"inf", HUGE_VAL}, {"-inf", -HUGE_VAL}, {"nan", std::nan("")}, {"-0", -0.0}}));
    ASSERT_TRUE(back);
    const ValueMap& m = back->asValueMap();
    EXPECT_EQ(m.at("inf").asDouble(), HUGE_VAL);
    EXPECT_EQ(m.at("-inf").asDouble(), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(m.at("nan").asDouble()));
    EXPECT_TRUE(std::signbit(m.at("-0").asDouble()));
}

TEST(Plist, StringsXmlCannotCarryAreWrittenAsDataAndReadBackTheSame) {
    // The length is given because the string starts with a NUL byte, at which a plain literal
    // would end. The 12 bytes also include control characters and \xff\xfe, which is not valid
    // UTF-8.
    const std::string binary("\x00\x01\x02 bell\x07 \xff\xfe", 12);
    test::LogCapture log;
    // An unprintable value can fall back to a data element, but a key has no such form, so that
    // entry is dropped with a log line and the entries after it are still written. The null value
    // comes back as an empty string.
    std::string text = PlistWriter::write(ValueMap{{"bytes", binary}, {"bad\x01key", 1}, {"null", Value()}, {"ok", 2}});
    EXPECT_NE(text.find("<data>"), std::string::npos);
    EXPECT_EQ(log.lines.size(), 1u);  // the key that cannot be written
    auto back = parse(text);
    ASSERT_TRUE(back);
    const ValueMap& m = back->asValueMap();
    EXPECT_EQ(m.at("bytes").asString(), binary);
    EXPECT_FALSE(m.contains("bad\x01key"));
    EXPECT_EQ(m.at("null").asString(), "");
    EXPECT_EQ(m.at("ok").asInt(), 2);

    // A dictionary left with no writable key is empty, and written as such.
    EXPECT_NE(PlistWriter::write(ValueMap{{"\xff", 1}}).find("<dict/>"), std::string::npos);
}

TEST(Plist, WriterLayoutMatchesPlistlib) {
    // Pins the text byte for byte: one tab per level starting inside the dictionary, entries in
    // insertion order (list before d), an empty dictionary as a single tag, and a newline at the
    // end.
    EXPECT_EQ(PlistWriter::write(ValueMap{{"a", 1}, {"list", ValueVector{Value(true)}}, {"d", Value(ValueMap{})}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>a</key>\n"
              "\t<integer>1</integer>\n"
              "\t<key>list</key>\n"
              "\t<array>\n"
              "\t\t<true/>\n"
              "\t</array>\n"
              "\t<key>d</key>\n"
              "\t<dict/>\n"
              "</dict>\n"
              "</plist>\n");
}

// Forms other writers use; each must read as the value given.
TEST(Plist, ReadsTheFormsOtherWritersUse) {
    struct Case {
        const char* name;
        std::string text;
        Value expected;
    };
    // Some expected values worked out: 0x1F is 31. A raw CR LF or lone CR becomes one line feed,
    // but &#13; stays a carriage return, since references are resolved after line ends are
    // normalised. The data text aGVsbG8= decodes to hello once the line breaks and tabs inside it
    // are skipped, and aGk holds 18 bits, enough for the two bytes of hi without its padding. For
    // the repeated key a, the later 3 replaces 1.
    const Case cases[] = {
        {"no declaration or doctype", "<plist version=\"1.0\"><integer>5</integer></plist>", Value(5)},
        {"old doctype",
         "<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"><plist version=\"1.0\"><true/></plist>",
         Value(true)},
        {"no plist wrapper", "<dict><key>k</key><string>v</string></dict>", Value(ValueMap{{"k", "v"}})},
        {"open-close true", wrap("<true></true>"), Value(true)},
        {"open-close false", wrap("<false> </false>"), Value(false)},
        {"empty string element", wrap("<string/>"), Value("")},
        {"integer with spaces and plus", wrap("<integer>\n  +5 \n</integer>"), Value(5)},
        {"negative integer", wrap("<integer>-12</integer>"), Value(-12)},
        {"hex integer", wrap("<integer>0x1F</integer>"), Value(31)},
        {"min int64", wrap("<integer>-9223372036854775808</integer>"), Value(INT64_MIN)},
        {"real exponent", wrap("<real>2.5e3</real>"), Value(2500.0)},
        {"real as integer text", wrap("<real> 7 </real>"), Value(7.0)},
        {"entities", wrap("<string>&lt;a&gt; &amp; &#65;&#x42; &quot;&apos;</string>"), Value("<a> & AB \"'")},
        {"cdata and comment", wrap("<string>x<![CDATA[<raw & text>]]><!-- note -->y</string>"), Value("x<raw & text>y")},
        {"crlf becomes lf", wrap("<string>a\r\nb\rc</string>"), Value("a\nb\nc")},
        {"numeric cr survives", wrap("<string>a&#13;b</string>"), Value("a\rb")},
        {"date as text", wrap("<date>2024-02-29T12:00:00Z</date>"), Value("2024-02-29T12:00:00Z")},
        {"data wrapped over lines", wrap("<data>\n\taGVs\n\tbG8=\n</data>"), Value("hello")},
        {"data without padding", wrap("<data>aGk</data>"), Value("hi")},
        {"repeated key: the last value wins",
         wrap("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer><key>a</key><integer>3</integer></dict>"),
         Value(ValueMap{{"a", 3}, {"b", 2}})},
        {"comments between entries",
         wrap("<dict><!-- c --><key>a</key><!-- c --><integer>1</integer></dict>"), Value(ValueMap{{"a", 1}})},
        {"utf-8 bom", "\xef\xbb\xbf" + wrap("<string>bom</string>"), Value("bom")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = parse(c.text);
        // Stops the whole test at the first document that fails to parse, because the next line
        // dereferences the result.
        ASSERT_TRUE(v);
        EXPECT_EQ(*v, c.expected);
    }
}

TEST(Plist, OutOfRangeIntegerClampsWithALogLine) {
    test::LogCapture log;
    // Twenty nines exceed the 64-bit range, whose limit is about 9.2e18. Unlike malformed digits,
    // this does not reject the document: each number is clamped to the nearer limit and logs its
    // own line.
    auto v = parse(wrap("<array><integer>99999999999999999999</integer><integer>-99999999999999999999</integer></array>"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->asValueVector().at(0).asInt64(), INT64_MAX);
    EXPECT_EQ(v->asValueVector().at(1).asInt64(), INT64_MIN);
    EXPECT_EQ(log.lines.size(), 2u);
}

// Opens depth arrays and closes them again, so nested(2) gives two arrays, one inside the other.
// The result is well formed, which leaves depth as the reason for a rejection.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return wrap(s);
}

// Every bad document is rejected as a whole with exactly one log line that names the source.
TEST(Plist, RejectsMalformedDocumentsWithOneLogLine) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The truncated case keeps 60 bytes: 39 for the declaration and its newline, then 21 for the
    // opening plist tag, so the cut falls just before the dictionary. In aGkxQ the first four
    // symbols form a full group and the fifth carries six bits, too few for a byte. The last two
    // cases pass explicit lengths, which the NUL bytes in the final one require.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "hello, world"},
        {"truncated", wrap("<dict><key>a</key><integer>1</integer>").substr(0, 60)},
        {"unclosed element", wrap("<dict><key>a</key><integer>1</integer>")},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
        {"two objects", wrap("<true/><false/>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><integer>1</integer></dict>")},
        {"real in integer", wrap("<integer>1.5</integer>")},
        {"empty integer", wrap("<integer></integer>")},
        {"double sign", wrap("<integer>--1</integer>")},
        {"inner space in integer", wrap("<integer>1 2</integer>")},
        {"word in real", wrap("<real>fast</real>")},
        {"unknown element", wrap("<float>1</float>")},
        {"text in dict", wrap("<dict>stray<key>a</key><true/></dict>")},
        {"text in array", wrap("<array>stray</array>")},
        {"element in string", wrap("<string>a<b/>c</string>")},
        {"text in true", wrap("<true>yes</true>")},
        {"bad base64", wrap("<data>!!!!</data>")},
        {"base64 after padding", wrap("<data>aGk=aGk=</data>")},
        {"single dangling base64 symbol", wrap("<data>aGkxQ</data>")},
        {"nested too deep", nested(PlistReader::kMaxDepth + 1)},
        {"nested far too deep for xml", nested(5000)},
        {"binary plist", std::string("bplist00\xd1\x01\x02\x51\x61\x10\x01", 15)},
        {"nul bytes", std::string("<plist>\0\0\0</plist>", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each document, so the count of one applies to that document alone.
        test::LogCapture log;
        EXPECT_FALSE(PlistReader::parse(c.text.data(), c.text.size(), "bad.plist"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("plist bad property list bad.plist: ", 0), 0u) << log.lines[0];
    }
    // The other side of the limit: a depth of exactly kMaxDepth is accepted, while one more is
    // rejected in the table above.
    EXPECT_TRUE(parse(nested(PlistReader::kMaxDepth)));
}

// A save file cut short anywhere (a torn copy, a full disk in another program) must never crash
// the reader; each prefix either parses or is rejected with its one line.
TEST(Plist, EveryPrefixOfAFileIsSafe) {
    const std::string full = PlistWriter::write(richMap());
    for (size_t n = 0; n < full.size(); ++n) {
        test::LogCapture log;
        // Passes a shorter length over the same buffer, so the text has no terminator at the cut
        // and the reader must go by the size. A prefix may still parse, such as the one that lacks
        // just the final newline.
        auto v = PlistReader::parse(full.data(), n, "prefix");
        EXPECT_EQ(log.lines.size(), v ? 0u : 1u) << "prefix " << n;
    }
}

// Covers both forms of the call, a byte vector and a pointer with a size. Neither takes a source
// name, so the log line says (memory) instead. An array root and empty input each give an empty
// map and one line.
TEST(Plist, ValueMapFromDataReadsBytesAndRejectsOtherRoots) {
    auto* fu = FileUtils::getInstance();
    std::string text = PlistWriter::write(ValueMap{{"k", "v"}});
    std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(fu->getValueMapFromData(bytes).at("k").asString(), "v");
    test::LogCapture log;
    std::string arr = wrap("<array/>");
    EXPECT_TRUE(fu->getValueMapFromData(arr.data(), arr.size()).empty());
    EXPECT_TRUE(fu->getValueMapFromData(std::vector<uint8_t>{}).empty());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "plist property list (memory) does not hold a dictionary");
}

}  // namespace
}  // namespace rv
