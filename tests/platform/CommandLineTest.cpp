#include "engine/platform/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace rv {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
    auto r = CommandLine::parse(Args{});
    ASSERT_TRUE(r.ok());
    const LaunchOptions& o = r.options;
    EXPECT_FALSE(o.headless || o.autoplay || o.fullscreen || o.mute || o.help || o.version);
    EXPECT_FALSE(o.seed || o.now || o.seconds || o.boards || o.windowWidth);
    EXPECT_TRUE(o.scene.empty() && o.scriptPath.empty() && o.tracePath.empty() && o.assetsDir.empty() &&
                o.writableDir.empty());
    EXPECT_EQ(o.autoplayAccuracy, 1.0);
}

TEST(CommandLine, AcceptsEveryOptionInBothForms) {
    struct Case {
        Args args;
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
        {{"--scene", "game"}, [](auto& o) { return o.scene == "game"; }},
        {{"--scene=credits"}, [](auto& o) { return o.scene == "credits"; }},
        {{"--script", "-"}, [](auto& o) { return o.scriptPath == "-"; }},
        {{"--trace=-"}, [](auto& o) { return o.tracePath == "-"; }},
        {{"--seconds", "2"}, [](auto& o) { return o.seconds == 2.0; }},
        {{"--seconds=0.5"}, [](auto& o) { return o.seconds == 0.5; }},
        {{"--autoplay"}, [](auto& o) { return o.autoplay && o.autoplayAccuracy == 1.0; }},
        {{"--autoplay=0"}, [](auto& o) { return o.autoplay && o.autoplayAccuracy == 0.0; }},
        {{"--autoplay=0.75", "--boards", "3"}, [](auto& o) { return o.autoplayAccuracy == 0.75 && o.boards == 3; }},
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
        {{"--scene", "shop"}, "shop"},
        {{"--scene="}, "--scene"},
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
        {{"--autoplay=1.5"}, "--autoplay"},
        {{"--autoplay=-0.1"}, "--autoplay"},
        {{"--autoplay="}, "--autoplay"},
        {{"--autoplay", "0.5"}, "0.5"},  // the accuracy needs the "=" form
        {{"--boards", "3"}, "--autoplay"},
        {{"--autoplay", "--boards", "0"}, "--boards"},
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
        EXPECT_EQ(r.error.rfind("ruvanta: ", 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
    EXPECT_EQ(CommandLine::kUsageExitCode, 2);
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
    const char* argv[] = {"ruvanta", "--headless", "--seconds", "2", "--trace", "-"};
    auto r = CommandLine::parse(6, argv);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.seconds, 2.0);
    EXPECT_EQ(r.options.tracePath, "-");
}

TEST(CommandLine, HelpListsEveryOptionWithItsMeaning) {
    const std::string help = CommandLine::helpText();
    for (const char* opt : {"--headless", "--seed N", "--now EPOCH", "--writable-dir DIR", "--assets DIR", "--scene NAME",
                            "--script FILE", "--trace FILE", "--seconds S", "--autoplay[=ACC]", "--boards N",
                            "--window WxH", "--fullscreen", "--mute", "--help", "--version"}) {
        SCOPED_TRACE(opt);
        auto at = help.find(std::string("  ") + opt + " ");
        ASSERT_NE(at, std::string::npos);
        // Something after the name on the same line: the meaning.
        auto eol = help.find('\n', at);
        std::string line = help.substr(at, eol - at);
        EXPECT_GT(line.size(), std::string(opt).size() + 10) << line;
    }
    EXPECT_EQ(CommandLine::versionText().rfind("ruvanta ", 0), 0u);
}

}  // namespace
}  // namespace rv
