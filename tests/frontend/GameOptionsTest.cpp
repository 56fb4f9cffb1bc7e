// The game's command line as the player types it: the engine's options plus --scene, --autoplay
// and --boards, which the game adds before the command line is read.
#include "GameOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "engine/platform/CommandLine.h"

namespace {

using Args = std::vector<std::string>;
using rv::CommandLine;

class GameOptionsTest : public ::testing::Test {
protected:
    // Registers the game's own options once, before the first test; the parser has to know them
    // before any parse call below.
    static void SetUpTestSuite() { AppDelegate::declare(); }
};

TEST_F(GameOptionsTest, NoArgumentsGiveTheDefaults) {
    auto r = CommandLine::parse(Args{});
    ASSERT_TRUE(r.ok());
    GameOptions g = GameOptions::from(r.options);
    EXPECT_TRUE(g.scene.empty());
    EXPECT_FALSE(g.autoplay || g.boards);
    // The accuracy is 1.0 even with autoplay off, so a bare --autoplay means perfect play.
    EXPECT_EQ(g.autoplayAccuracy, 1.0);
}

TEST_F(GameOptionsTest, AcceptsEveryGameOptionInBothForms) {
    struct Case {
        Args args;
        std::function<bool(const GameOptions&)> check;
    };
    // "Both forms" are the value as a separate argument and after "=". An accuracy of 0 still
    // turns autoplay on. In the last case the later option wins: the bare --autoplay puts 0.5 back
    // to 1.0.
    const Case cases[] = {
        {{"--scene", "game"}, [](auto& g) { return g.scene == "game"; }},
        {{"--scene=credits"}, [](auto& g) { return g.scene == "credits"; }},
        {{"--scene=idols"}, [](auto& g) { return g.scene == "idols"; }},
        {{"--scene", "options"}, [](auto& g) { return g.scene == "options"; }},
        {{"--autoplay"}, [](auto& g) { return g.autoplay && g.autoplayAccuracy == 1.0; }},
        {{"--autoplay=0"}, [](auto& g) { return g.autoplay && g.autoplayAccuracy == 0.0; }},
        {{"--autoplay=0.75", "--boards", "3"}, [](auto& g) { return g.autoplayAccuracy == 0.75 && g.boards == 3; }},
        {{"--autoplay=0.5", "--autoplay"}, [](auto& g) { return g.autoplay && g.autoplayAccuracy == 1.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto r = CommandLine::parse(c.args);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(c.check(GameOptions::from(r.options)));
    }
}

TEST_F(GameOptionsTest, BadGameOptionsGiveOneLineNamingTheProblem) {
    struct Case {
        Args args;
        const char* mentions;
    };
    // Accuracies outside 0 to 1 are refused, while the test above accepts 0 itself. --boards
    // without --autoplay is an error that names the option it depends on, and a count of 0 is
    // refused even with it.
    const Case cases[] = {
        {{"--scene", "shop"}, "shop"},
        {{"--scene="}, "--scene"},
        {{"--autoplay=1.5"}, "--autoplay"},
        {{"--autoplay=-0.1"}, "--autoplay"},
        {{"--autoplay="}, "--autoplay"},
        {{"--autoplay", "0.5"}, "0.5"},  // the accuracy needs the "=" form
        {{"--boards", "3"}, "--autoplay"},
        {{"--autoplay", "--boards", "0"}, "--boards"},
        {{"--bogus"}, "--bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto r = CommandLine::parse(c.args);
        ASSERT_FALSE(r.ok());
        // rfind from position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(r.error.rfind("ruvanta: ", 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST_F(GameOptionsTest, HelpAndVersionNameTheGame) {
    const std::string help = CommandLine::helpText();
    EXPECT_EQ(help.rfind("usage: ruvanta [options]", 0), 0u);
    for (const char* opt : {"--headless", "--scene NAME", "--autoplay[=ACC]", "--boards N", "--version"}) {
        SCOPED_TRACE(opt);
        // The two spaces before and the one after tie the match to the option's own entry, not to
        // a mention inside another option's text.
        auto at = help.find(std::string("  ") + opt + " ");
        ASSERT_NE(at, std::string::npos);
        std::string line = help.substr(at, help.find('\n', at) - at);
        // The line includes the two leading spaces, so more than 8 characters must follow the
        // option: for --version, over 19 in all. A bare option without a description fails.
        EXPECT_GT(line.size(), std::string(opt).size() + 10) << line;
    }
    EXPECT_NE(help.find("game, idols, options, credits"), std::string::npos) << help;
    EXPECT_EQ(CommandLine::versionText().rfind("ruvanta ", 0), 0u);
}

// What a test or bench run in-process writes is read back as the command line would have given it.
TEST_F(GameOptionsTest, ApplyToRoundTrips) {
    GameOptions g;
    g.scene = "idols";
    g.autoplay = true;
    g.autoplayAccuracy = 0.9;
    g.boards = 7;
    rv::LaunchOptions o;
    // An older value is already there, so reading back 0.9 shows that applyTo replaces it.
    o.extra["autoplay"] = "0.1";
    g.applyTo(o);
    GameOptions back = GameOptions::from(o);
    EXPECT_EQ(back.scene, "idols");
    EXPECT_TRUE(back.autoplay);
    // The comparison is exact: the accuracy must come back as the same double, with no digits lost
    // on the way.
    EXPECT_EQ(back.autoplayAccuracy, 0.9);
    EXPECT_EQ(back.boards, 7);
    // Default options must remove the entries written above, not store default values in their
    // place.
    GameOptions().applyTo(o);
    EXPECT_TRUE(o.extra.empty());
}

}  // namespace
