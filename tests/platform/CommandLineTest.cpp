/*
 * Feeds argument lists to CommandLine::parse and checks what comes back: either ok() with the
 * options filled in, or an error text for the user. Tables of accepted and refused lines cover the
 * built-in options, and further tests cover the argv form and the help and version texts. The
 * program name and the added options are static state of CommandLine, shared by the whole process.
 * The last test changes both, so the checks before it build their expected text from programName()
 * instead of a fixed name.
 */
#include "engine/platform/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace rv {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
    auto r = CommandLine::parse(Args{});
    ASSERT_TRUE(r.ok());
    const LaunchOptions& o = r.options;
    EXPECT_FALSE(o.headless || o.fullscreen || o.mute || o.help || o.version);
    EXPECT_FALSE(o.seed || o.now || o.seconds || o.windowWidth);
    EXPECT_TRUE(o.scriptPath.empty() && o.tracePath.empty() && o.assetsDir.empty() && o.writableDir.empty());
    EXPECT_TRUE(o.extra.empty());
}

// A value may follow as the next argument or after "=". The next argument is taken as it stands,
// even when it begins with dashes, which is why a script may be called "-" or "--weird-file-name".
TEST(CommandLine, AcceptsEveryOptionInBothForms) {
    struct Case {
        Args args;
        // Receives the options of a successful parse, so each row holds its input and its expected
        // result together.
        std::function<bool(const LaunchOptions&)> check;
    };
    const Case cases[] = {
        {{"--headless"}, [](auto& o) { return o.headless; }},
        {{"--seed", "42"}, [](auto& o) { return o.seed == 42L; }},
        {{"--seed=-7"}, [](auto& o) { return o.seed == -7L; }},
        {{"--now=1717200000"}, [](auto& o) { return o.now == int64_t(1717200000); }},
        {{"--now", "0"}, [](auto& o) { return o.now == int64_t(0); }},
        {{"--writable-dir", "/tmp/w"}, [](auto& o) { return o.writableDir == "/tmp/w"; }},
        {{"--assets=/opt/r"}, [](auto& o) { return o.assetsDir == "/opt/r"; }},
        {{"--script", "-"}, [](auto& o) { return o.scriptPath == "-"; }},
        {{"--trace=-"}, [](auto& o) { return o.tracePath == "-"; }},
        {{"--seconds", "2"}, [](auto& o) { return o.seconds == 2.0; }},
        {{"--seconds=0.5"}, [](auto& o) { return o.seconds == 0.5; }},
        {{"--window", "576x768"}, [](auto& o) { return o.windowWidth == 576 && o.windowHeight == 768; }},
        {{"--fullscreen", "--mute"}, [](auto& o) { return o.fullscreen && o.mute; }},
        {{"--help"}, [](auto& o) { return o.help; }},
        {{"--version"}, [](auto& o) { return o.version; }},
        {{"--seed", "1", "--seed", "2"}, [](auto& o) { return o.seed == 2L; }},  // last one wins
        {{"--script", "--weird-file-name"}, [](auto& o) { return o.scriptPath == "--weird-file-name"; }},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        // Adds the row's arguments to any failure message, since all rows share the same
        // assertions.
        SCOPED_TRACE(joined);
        auto r = CommandLine::parse(c.args);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(c.check(r.options));
    }
}

TEST(CommandLine, BadCommandLinesGiveOneLineNamingTheProblem) {
    struct Case {
        Args args;
        const char* mentions;  // the error line must contain this
    };
    // The rows mark the limits of each value. A seed may be negative but must be a whole number
    // that fits, with no leading space; a time may be 0 but not negative; seconds must be finite
    // and above 0; a window needs two sizes with a small "x" between them. Flags refuse a value,
    // and the first bad option is reported even when --help follows it.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-h"}, "-h"},
        {{"game"}, "game"},
        {{"--"}, "--"},
        {{"--seed"}, "--seed"},
        {{"--seed", "abc"}, "abc"},
        {{"--seed=1.5"}, "--seed"},
        {{"--seed=99999999999999999999"}, "--seed"},
        {{"--seed", " 5"}, "--seed"},
        {{"--now=-1"}, "--now"},
        {{"--now", "soon"}, "--now"},
        {{"--script"}, "--script"},
        {{"--script="}, "--script"},
        {{"--trace="}, "--trace"},
        {{"--assets="}, "--assets"},
        {{"--writable-dir="}, "--writable-dir"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds=-3"}, "--seconds"},
        {{"--seconds=nan"}, "--seconds"},
        {{"--seconds=inf"}, "--seconds"},
        {{"--seconds=2s"}, "2s"},
        {{"--window", "800"}, "--window"},
        {{"--window=0x600"}, "--window"},
        {{"--window=800x600x2"}, "--window"},
        {{"--window=800X600"}, "--window"},
        {{"--headless=yes"}, "--headless"},
        {{"--help=now"}, "--help"},
        {{"--headless", "--bogus", "--help"}, "--bogus"},
        {{std::string("--bad\x01\nopt")}, "--bad??opt"},  // no raw control bytes in the line
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        auto r = CommandLine::parse(c.args);
        ASSERT_FALSE(r.ok());
        // rfind with position 0 can match nowhere but at the start, so this is a "begins with"
        // test.
        EXPECT_EQ(r.error.rfind(CommandLine::programName() + ": ", 0), 0u) << r.error;
        // The last row carries a line break and a control byte in its argument. Each must come out
        // as "?", or the message would spread over two lines.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
    EXPECT_EQ(CommandLine::kUsageExitCode, 2);
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
    const char* argv[] = {"ruvanta", "--headless", "--seconds", "2", "--trace", "-"};
    // The count of 6 includes the program name. Were it parsed too, it would be refused as a stray
    // word, just as "game" is above.
    auto r = CommandLine::parse(6, argv);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.seconds, 2.0);
    EXPECT_EQ(r.options.tracePath, "-");
}

TEST(CommandLine, HelpListsEveryOptionWithItsMeaning) {
    const std::string help = CommandLine::helpText();
    for (const char* opt : {"--headless", "--seed N", "--now EPOCH", "--writable-dir DIR", "--assets DIR",
                            "--script FILE", "--trace FILE", "--seconds S", "--window WxH", "--fullscreen", "--mute",
                            "--help", "--version"}) {
        SCOPED_TRACE(opt);
        // The two spaces before and the one after tie the match to the option's own row in the
        // list, not to a mention inside another option's text.
        auto at = help.find(std::string("  ") + opt + " ");
        ASSERT_NE(at, std::string::npos);
        // Something after the name on the same line: the meaning.
        auto eol = help.find('\n', at);
        std::string line = help.substr(at, eol - at);
        // The line begins with two spaces and the option, so it needs at least nine more
        // characters. For "--mute", 6 long, the whole line must be longer than 16.
        EXPECT_GT(line.size(), std::string(opt).size() + 10) << line;
    }
    EXPECT_EQ(CommandLine::versionText().rfind(CommandLine::programName() + " ", 0), 0u);
}

// An application's options: checked by their own rule, kept as text under their name, listed in
// the help after the engine's, and refused without the option they need.
TEST(CommandLine, AddedOptionsAreCheckedKeptAndListed) {
    CommandLine::setProgram("quiz", "3.1");
    // This option needs "demo", which is not registered until the next call, so the link between
    // them is by name and is resolved when a line is parsed.
    CommandLine::addOption({"level", CommandLine::Arg::Required, "N", "start at level N",
                            [](const std::string& v) {
                                // The check returns an empty string to accept a value and the
                                // complaint to refuse it. The parsed number itself is dropped,
                                // because the option is kept as text.
                                long long n;
                                return CommandLine::parseInteger(v, 1, 9, n) ? std::string() : "must be 1 to 9";
                            },
                            "demo"});
    CommandLine::addOption({"demo", CommandLine::Arg::Optional, "SPEED", "attract mode", nullptr, ""});

    auto r = CommandLine::parse(Args{"--demo", "--level", "4", "--headless"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    // An optional value left out is stored as an empty string, so the key alone tells that the
    // option was given. The engine's own --headless does not appear in this map.
    EXPECT_EQ(r.options.extra, (std::map<std::string, std::string>{{"demo", ""}, {"level", "4"}}));
    // Each parse starts afresh: the level from the line before is not carried over, and so does
    // not matter here.
    r = CommandLine::parse(Args{"--demo=fast"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.extra.at("demo"), "fast");

    const struct {
        Args args;
        const char* mentions;
    } bad[] = {
        {{"--level", "4"}, "--demo"},  // needs --demo
        {{"--demo", "--level=10"}, "must be 1 to 9"},
        {{"--demo", "--level"}, "--level needs a value (N)"},
        {{"--demo", "fast"}, "fast"},  // the optional value needs the "=" form
    };
    for (const auto& c : bad) {
        auto e = CommandLine::parse(c.args);
        ASSERT_FALSE(e.ok());
        EXPECT_EQ(e.error.rfind("quiz: ", 0), 0u) << e.error;
        EXPECT_NE(e.error.find(c.mentions), std::string::npos) << e.error;
    }

    const std::string help = CommandLine::helpText();
    EXPECT_EQ(help.rfind("usage: quiz [options]", 0), 0u) << help;
    EXPECT_LT(help.find("  --version "), help.find("  --level N "));
    // The brackets show that the value is optional and has to be joined with "=".
    EXPECT_NE(help.find("  --demo[=SPEED] "), std::string::npos) << help;
    EXPECT_EQ(CommandLine::versionText(), "quiz 3.1\n");
}

}  // namespace
}  // namespace rv
