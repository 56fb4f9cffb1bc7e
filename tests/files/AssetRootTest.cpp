/*
 * Checks how the asset folder is chosen, in two stages. The table test compares the ordered
 * candidate list as plain strings, so it needs none of those folders on disk. The fixture tests
 * build real trees in a temporary folder, pass the candidates for a program folder to find, and
 * check which one it returns and what it logs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/AssetRoot.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

// Share folder relative to the program, configured share folder, and a packed folder left empty.
// The table shows that an empty entry adds no candidate.
const AssetRoot::InstallLayout kUsr{"../share/games", "/usr/share/games", ""};

// From /opt/x/games the relative ../share/games becomes /opt/x/share/games, and the app name is
// appended to it. The packed folder /assets is used without the app name.
TEST(AssetRootTest, CandidatesRunFromTheProgramToTheConfiguredFolder) {
    struct Case {
        const char* what;
        std::string program;
        AssetRoot::InstallLayout layout;
        std::vector<std::string> expected;
    } cases[] = {
        {"installed or moved tree",
         "/opt/x/games/",
         kUsr,
         {"/opt/x/games/Resources/", "/opt/x/share/games/app/", "/usr/share/games/app/"}},
        {"program folder without its slash",
         "/opt/x/games",
         kUsr,
         {"/opt/x/games/Resources/", "/opt/x/share/games/app/", "/usr/share/games/app/"}},
        {"program folder unknown", "", kUsr, {"/usr/share/games/app/"}},
        {"a page's packed files", "/", {"", "", "/assets"}, {"/Resources/", "/assets/"}},
        {"nothing configured", "/b/", {}, {"/b/Resources/"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssetRoot::candidates(c.program, "app", c.layout), c.expected) << c.what;
}

// Program trees as a build and an installation lay them out, each holding one of the search paths.
class AssetRootFind : public ::testing::Test {
  protected:
    std::string make(const std::string& folder) {
        fs::create_directories(fs::path(tmp.path()) / folder);
        return tmp / folder;
    }
    // The configured folder also lies inside the temporary tree, so an installation on the machine
    // running the test cannot change the result.
    std::vector<std::string> candidatesFor(const std::string& program) {
        return AssetRoot::candidates(tmp / program, "app", {"../share/games", tmp / "configured", ""});
    }
    const std::vector<std::string> searchPaths{"/elsewhere", "SD", "Data", "Sound"};
    test::TempDir tmp;
};

TEST_F(AssetRootFind, FirstFolderHoldingASearchPathWins) {
    make("build/Resources/Data");  // a build tree
    make("prefix/games");          // an installed tree
    make("prefix/share/games/app/Sound");
    make("configured/app/SD");  // where the build was configured to install
    make("lone/games");         // a copy of the program alone
    make("empty/games");
    make("empty/share/games/app/Other");  // a folder without any search path
    test::LogCapture log;
    EXPECT_EQ(AssetRoot::find(candidatesFor("build"), searchPaths), tmp / "build/Resources/");
    EXPECT_EQ(AssetRoot::find(candidatesFor("prefix/games"), searchPaths), tmp / "prefix/share/games/app/");
    EXPECT_EQ(AssetRoot::find(candidatesFor("lone/games"), searchPaths), tmp / "configured/app/");
    // empty/share/games/app exists but holds just Other, so existing is not enough and the search
    // moves on to the configured folder.
    EXPECT_EQ(AssetRoot::find(candidatesFor("empty/games"), searchPaths), tmp / "configured/app/");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AssetRootFind, NoneHoldingTheAssetsGivesTheLastAfterOneLineNamingEach) {
    make("lone/games");
    test::LogCapture log;
    const std::vector<std::string> tried = candidatesFor("lone/games");
    // This test never makes configured/app, so the search falls through to the end of the list.
    EXPECT_EQ(AssetRoot::find(tried, searchPaths), tried.back());
    ASSERT_EQ(log.lines.size(), 1u);
    for (const std::string& folder : tried)
        EXPECT_NE(log.lines[0].find(folder), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("--assets"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace rv
