/*
 * Feeds script text to ScriptParser::parse() and parseFile() and checks the result, which holds
 * either the commands in script order or one error that names the line at fault. The accepting
 * tests read back kind, line and arguments of the commands; the refusing ones check that no
 * command is left over and that the message is one printable line. Scripts at and just past the
 * size limits are built by tapOf() and waits(), and a last test throws random text at the parser.
 */
#include "engine/platform/ScriptParser.h"

#include <gtest/gtest.h>

#include <random>

#include "support/Python.h"
#include "support/TempDir.h"

namespace rv {
namespace {

using K = ScriptCommand::Kind;

// A tap line with that many points, four bytes each: 64 points make 3 + 64 * 4 = 259 bytes, far
// below the line limit, so a refusal of one point more can come only from the limit on points.
std::string tapOf(size_t points) {
    std::string line = "tap";
    for (size_t i = 0; i < points; ++i) line += " 1 2";
    return line;
}

// `lines` lines of "wait 0" (7 bytes each, end of line included).
std::string waits(size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i) text += "wait 0\n";
    return text;
}

// The text mixes indentation, a CRLF line end, comments and a last line with no line end, none of
// which may reach an argument.
TEST(ScriptParser, ReadsEveryCommandWithItsArgumentsAndLine) {
    auto r = ScriptParser::parse(
        "# a whole-line comment\n"
        "\n"
        "wait 0.5\n"
        "   at 2   # trailing comment\n"
        "tap 100 200.5 -3 4\n"
        "down 1 10 20\r\n"
        "move 1 11 21\n"
        "up 1 12 22\n"
        "cancel 7\n"
        "tap-cell 3 -1\n"
        "background\n"
        "foreground\n"
        "screenshot out/shot #1.png\n"
        "dump state.json\n"
        "quit");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 13u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, K::At);
    EXPECT_EQ(c[1].seconds, 2.0);
    EXPECT_EQ(c[2].kind, K::Tap);
    EXPECT_EQ(c[2].points, (std::vector<Vec2>{{100, 200.5f}, {-3, 4}}));
    EXPECT_EQ(c[3].kind, K::Down);
    EXPECT_EQ(c[3].id, 1);
    EXPECT_EQ(c[3].points, (std::vector<Vec2>{{10, 20}}));
    EXPECT_EQ(c[4].kind, K::Move);
    EXPECT_EQ(c[5].kind, K::Up);
    EXPECT_EQ(c[5].points, (std::vector<Vec2>{{12, 22}}));
    EXPECT_EQ(c[6].kind, K::Cancel);
    EXPECT_EQ(c[6].id, 7);
    EXPECT_EQ(c[7].kind, K::TapCell);
    EXPECT_EQ(c[7].col, 3);
    EXPECT_EQ(c[7].row, -1);
    EXPECT_EQ(c[8].kind, K::Background);
    EXPECT_EQ(c[9].kind, K::Foreground);
    EXPECT_EQ(c[10].kind, K::Screenshot);
    EXPECT_EQ(c[10].path, "out/shot");  // " #" starts the comment
    EXPECT_EQ(c[11].kind, K::Dump);
    EXPECT_EQ(c[11].path, "state.json");
    EXPECT_EQ(c[12].kind, K::Quit);
    EXPECT_EQ(c[12].line, 15);
}

TEST(ScriptParser, ScriptsAtTheSizeLimitsAreRead) {
    // "wait 0 #" takes 8 bytes and the filler the other 4088, so the line is exactly 4096 bytes
    // long without its line end; the comment part counts towards the limit.
    const std::string longest = "wait 0 #" + std::string(ScriptParser::kMaxLineBytes - 8, 'x');
    auto r = ScriptParser::parse(tapOf(ScriptParser::kMaxTapPoints) + "\n" + longest + "\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands.at(0).points.size(), ScriptParser::kMaxTapPoints);
    // 4194304 / 7 is 599186 whole lines, or 4194302 bytes; resize() adds two bare line ends to
    // reach the limit exactly. Those blank lines add no command, so the count stays 599186.
    std::string full = waits(ScriptParser::kMaxScriptBytes / 7);
    full.resize(ScriptParser::kMaxScriptBytes, '\n');
    auto big = ScriptParser::parse(full);
    ASSERT_TRUE(big.ok()) << big.error;
    EXPECT_EQ(big.commands.size(), ScriptParser::kMaxScriptBytes / 7);
}

// Keys and buttons by SDL's own names, in any case, written back as SDL spells them.
TEST(ScriptParser, KeysAndPadButtonsTakeSdlsNames) {
    struct Case {
        const char* line;
        K kind;
        const char* name;
    };
    const Case cases[] = {
        {"key Return", K::Key, "Return"},
        {"key return", K::Key, "Return"},
        {"key b", K::Key, "B"},
        {"key Up  # the arrow", K::Key, "Up"},
        {"key Keypad Enter", K::Key, "Keypad Enter"},
        {"key Escape", K::Key, "Escape"},
        {"key space", K::Key, "Space"},
        {"pad a", K::Pad, "a"},
        {"pad start", K::Pad, "start"},
        {"pad dpleft", K::Pad, "dpleft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = ScriptParser::parse(c.line);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.commands.at(0).kind, c.kind);
        EXPECT_EQ(r.commands.at(0).name, c.name);
    }
    // A missing name, an unknown one, an extra word and a key name given to a pad are all refused.
    // The \xff byte must not come back in the message, which has to stay printable.
    for (const char* bad : {"key", "key Enterr", "key \xff", "pad", "pad z", "pad a b", "pad Return"}) {
        SCOPED_TRACE(bad);
        auto r = ScriptParser::parse(bad);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.rfind("line 1: ", 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\xff'), std::string::npos) << r.error;
    }
}

TEST(ScriptParser, FileNamesKeepInnerSpacesAndHashes) {
    // A hash starts a comment only after a space, so the one inside "dump#2" stays in the name;
    // spaces around the name are dropped and the inner one is kept.
    auto r = ScriptParser::parse("dump  my dump#2.json  \n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands.at(0).path, "my dump#2.json");
}

TEST(ScriptParser, BadLinesAreErrorsNamingTheLine) {
    struct Case {
        // A std::string rather than a C string, because some cases hold NUL bytes that would
        // otherwise cut the text short.
        std::string text;
        int line;
        const char* mentions;
    };
    const size_t linesAtTheSizeLimit = ScriptParser::kMaxScriptBytes / 7;
    const Case cases[] = {
        // The limits on size: past them, what the line says no longer matters.
        {tapOf(ScriptParser::kMaxTapPoints + 1), 1, "tap of 65 points (at most 64)"},
        {"wait 1\n# " + std::string(ScriptParser::kMaxLineBytes - 1, 'x'), 2, "longer than 4096 bytes"},
        {"tap 1 2" + std::string(100'000, ' ') + "3 4", 1, "longer than 4096 bytes"},
        {waits(linesAtTheSizeLimit + 1), int(linesAtTheSizeLimit) + 1, "the script is longer than 4194304 bytes"},
        {std::string(ScriptParser::kMaxScriptBytes + 10, '\0'), 1, "the script is longer than"},
        {"tapp 1 2", 1, "tapp"},
        {"wait", 1, "wait"},
        {"wait 1 2", 1, "wait"},
        {"wait -1", 1, "-1"},
        {"wait soon", 1, "soon"},
        {"wait nan", 1, "nan"},
        {"wait inf", 1, "inf"},
        {"at 1e400", 1, "1e400"},
        {"\n\n# c\ntap", 4, "tap"},
        {"tap 1", 1, "tap"},
        {"tap 1 2 3", 1, "tap"},
        {"tap 1 y", 1, "y"},
        {"down 1 2", 1, "down"},
        {"down -1 2 3", 1, "-1"},
        {"down x 2 3", 1, "x"},
        {"move 1.5 2 3", 1, "1.5"},
        {"move 1 150 2e50", 1, "2e50"},
        {"tap -1e7 5", 1, "-1e7"},
        {"up 1 2 3 4", 1, "up"},
        {"cancel", 1, "cancel"},
        {"tap-cell 1", 1, "tap-cell"},
        {"tap-cell 1.5 2", 1, "tap-cell"},
        {"tap-cell 99999999999 2", 1, "tap-cell"},
        {"quit now", 1, "quit"},
        {"background 1", 1, "background"},
        {"screenshot", 1, "screenshot"},
        {"dump   # only a comment", 1, "dump"},
        {"wait 1\nwait 2\nbogus\nwait 3", 3, "bogus"},
        {std::string("wait 1\nwa\0it 2", 14), 2, "line 2"},
        {"\xff\xfe", 1, "??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = ScriptParser::parse(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.commands.empty());
        EXPECT_EQ(r.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(ScriptParser, FileErrorsNameTheFile) {
    test::TempDir dir;
    test::writeFile(dir / "s.txt", "wait 1\nfly 2\n");
    auto r = ScriptParser::parseFile(dir / "s.txt");
    EXPECT_EQ(r.error, dir / "s.txt" + ": line 2: unknown command 'fly'");
    // An endless source is read only as far as the size limit.
    EXPECT_EQ(ScriptParser::parseFile("/dev/zero").error,
              "/dev/zero: line 1: the script is longer than 4194304 bytes");
    // Only the start of the message is compared, which leaves the wording after "cannot read" free
    // to change.
    auto missing = ScriptParser::parseFile(dir / "none.txt");
    EXPECT_EQ(missing.error.rfind(dir / "none.txt" + ": cannot read", 0), 0u) << missing.error;
    test::writeFile(dir / "ok.txt", "tap 1 2\nquit\n");
    EXPECT_EQ(ScriptParser::parseFile(dir / "ok.txt").commands.size(), 2u);
}

// Scripts come from people and tools; random bytes and random mixes of real words must only ever
// produce commands or one error line.
TEST(ScriptParser, SurvivesArbitraryInput) {
    // The constant seed makes a failing run repeatable. With at most 39 short pieces the text
    // stays far below the size limits, so the parsing of words is what gets exercised here.
    std::mt19937 rng(7);
    const char* words[] = {"wait", "at", "tap", "down", "up", "move", "cancel", "tap-cell", "dump", "quit", "1", "-2",
                           "3.5", "1e9", "#", "\n", " ", "\t", "x", "\r\n", "\xc3", "\0"};
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        int n = int(rng() % 40);
        for (int k = 0; k < n; ++k) {
            if (rng() % 4 == 0) text += char(rng() % 256);
            else text += std::string(words[rng() % std::size(words)]) + (rng() % 2 ? " " : "\n");
        }
        auto r = ScriptParser::parse(text);
        // Both outcomes are fine, but a failure must keep its contract: no commands, and an error
        // that starts with the line. The message prints the error only.
        EXPECT_TRUE(r.ok() || (r.commands.empty() && r.error.rfind("line ", 0) == 0)) << r.error;
    }
}

}  // namespace
}  // namespace rv
