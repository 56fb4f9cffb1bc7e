#include "engine/files/FileUtils.h"
#include "engine/files/WholeFile.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/LogCapture.h"
#include "support/Python.h"
#include "support/TempDir.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

// A small asset tree; FileUtils is a singleton, so its settings are restored afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        savedRoot = fu->getAssetRoot();
        savedPaths = fu->getSearchPaths();
        for (const char* d : {"SD", "Data", "Sound", "Extra"}) fs::create_directories(fs::path(root.path()) / d);
        test::writeFile(root / "SD/both.png", "from SD");
        test::writeFile(root / "Data/both.png", "from Data");
        test::writeFile(root / "Data/rv_data.xml", "<levels/>");
        test::writeFile(root / "Sound/MASTER.bank", "bank");
        test::writeFile(root / "Extra/extra.txt", "extra");
        test::writeFile(root / "top.txt", "top");
        // A folder named like an image: lookup must pass over it.
        fs::create_directories(fs::path(root.path()) / "SD/folder.png");
        fu->setAssetRoot(root.path());
        fu->setSearchPaths({"SD", "Data", "Sound"});
        // A missing name is logged once and then remembered, so names missed in an earlier test
        // would stay silent without this.
        fu->clearMissingLog();
    }
    void TearDown() override {
        fu->setAssetRoot(savedRoot);
        fu->setSearchPaths(savedPaths);
        // An empty path selects the default folder again, so no later test inherits the one set
        // here.
        fu->setWritablePath("");
    }

    FileUtils* fu = nullptr;
    test::TempDir root;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheNameWins) {
    struct Case {
        std::vector<std::string> paths;
        const char* name;
        std::string expected;  // relative to the asset root; "" = not found
    };
    const std::string extraAbs = root / "Extra";
    // Example: with SD and Data as search paths, Sound/MASTER.bank is in neither, so the root is
    // tried and gives it; plain MASTER.bank is not in the root either and stays unfound. Search
    // paths may be relative to the root, absolute, or end with a slash, which is not doubled in
    // the result.
    const Case cases[] = {
        {{"SD", "Data", "Sound"}, "both.png", "SD/both.png"},
        {{"Data", "SD"}, "both.png", "Data/both.png"},
        {{"SD", "Data", "Sound"}, "rv_data.xml", "Data/rv_data.xml"},
        {{"SD", "Data", "Sound"}, "MASTER.bank", "Sound/MASTER.bank"},
        {{"SD", "Data"}, "MASTER.bank", ""},
        {{"SD", "Data"}, "Sound/MASTER.bank", "Sound/MASTER.bank"},  // the root itself comes last
        {{"SD", "Data"}, "top.txt", "top.txt"},
        {{extraAbs}, "extra.txt", "Extra/extra.txt"},                 // absolute search path
        {{"SD/"}, "both.png", "SD/both.png"},                         // trailing slash
        {{"SD"}, "folder.png", ""},                                   // a folder is not a file
        {{"SD"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " via " + (c.paths.empty() ? "" : c.paths[0]));
        fu->setSearchPaths(c.paths);
        std::string want = c.expected.empty() ? "" : root / c.expected;
        test::LogCapture quiet;
        EXPECT_EQ(fu->fullPathForFilename(c.name), want);
        EXPECT_EQ(fu->isFileExist(c.name), !c.expected.empty());
    }
}

TEST_F(FileUtilsTest, AbsoluteAndAndroidAssetNamesResolveDirectly) {
    test::LogCapture quiet;
    EXPECT_EQ(fu->fullPathForFilename(root / "Extra/extra.txt"), root / "Extra/extra.txt");
    EXPECT_EQ(fu->fullPathForFilename(root / "Extra/none.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("file:///android_asset/Sound/MASTER.bank"), root / "Sound/MASTER.bank");
    // The prefix stands for the asset root and bypasses the search paths: the file is in Sound,
    // which is a search path, but it is not looked for there.
    EXPECT_EQ(fu->fullPathForFilename("file:///android_asset/MASTER.bank"), "");
    // The asset root can be changed after the search paths were set.
    test::TempDir other;
    fs::create_directories(fs::path(other.path()) / "SD");
    test::writeFile(other / "SD/both.png", "other");
    fu->setAssetRoot(other.path() + "/");
    EXPECT_EQ(fu->fullPathForFilename("both.png"), other / "SD/both.png");
}

// --assets given relative to the working directory: found paths are absolute, so a path found
// once (a sheet's own, in front of its texture's name) is found again as it stands.
TEST_F(FileUtilsTest, RelativeAssetRootIsMadeAbsoluteOnce) {
    const fs::path cwd = fs::current_path();
    fs::current_path(fs::path(root.path()).parent_path());
    fu->setAssetRoot(fs::path(root.path()).filename().string() + "/./");
    // Changed back before the lookups: a root still relative would now point to the wrong place,
    // so it has to be made absolute when it is set.
    fs::current_path(cwd);
    EXPECT_EQ(fu->getAssetRoot(), root.path() + "/");
    const std::string found = fu->fullPathForFilename("both.png");
    EXPECT_EQ(found, root / "SD/both.png");
    EXPECT_EQ(fu->fullPathForFilename(found), found);
}

TEST_F(FileUtilsTest, MissingNameIsLoggedOncePerName) {
    test::LogCapture log;
    EXPECT_EQ(fu->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(fu->fullPathForFilename("ghost.png"), "");
    EXPECT_TRUE(fu->getStringFromFile("ghost.png").empty());
    EXPECT_FALSE(fu->isFileExist("other_ghost.png"));  // a question, not a failure
    // The existence check just before must not mark the name as logged, or this first real lookup
    // would be silent.
    EXPECT_EQ(fu->fullPathForFilename("other_ghost.png"), "");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"files file not found: ghost.png", "files file not found: other_ghost.png"}));
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
    // The explicit length is needed because the first byte is zero, where a plain C string would
    // end. The line ending and the 0x1a byte are ones that a read in text mode could alter.
    std::string bytes("\x00\x01\xff\r\n\x1a end", 9);
    bytes += std::string(200000, 'x');  // beyond one read buffer
    test::writeFile(root / "Data/blob.bin", bytes);
    EXPECT_EQ(fu->getStringFromFile("blob.bin"), bytes);
    auto data = fu->getDataFromFile("blob.bin");
    // Must hold before the comparison below, which takes its length from data alone and would run
    // past the end of a shorter string.
    ASSERT_EQ(data.size(), bytes.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), reinterpret_cast<const uint8_t*>(bytes.data())));
    test::writeFile(root / "Data/empty.txt", "");
    EXPECT_EQ(fu->getStringFromFile("empty.txt"), "");
    test::LogCapture quiet;
    EXPECT_TRUE(fu->getDataFromFile("nothing.bin").empty());
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedOnDemandAndEndsWithSlash) {
    test::TempDir home;
    const std::string dir = home / "deep/er/save";
    fu->setWritablePath(dir);
    // Setting the path does not touch the disk; the folder appears when the path is asked for.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(fu->getWritablePath(), dir + "/");
    EXPECT_TRUE(fs::is_directory(dir));
    fu->setWritablePath(dir + "/");
    EXPECT_EQ(fu->getWritablePath(), dir + "/");

    // A relative folder is taken from the working directory, so a save already there is found.
    fs::path previous = fs::current_path();
    fs::current_path(home.path());
    fs::create_directories(home / "rel");
    test::writeFile(home / "rel/playerdata.plist", "x");
    fu->setWritablePath("rel");
    EXPECT_EQ(fu->getWritablePath(), home / "rel/");
    EXPECT_TRUE(fu->isFileExist(fu->getWritablePath() + "playerdata.plist"));
    fs::current_path(previous);

    // A plain file where the folder should be: logged once, however often the path is asked for.
    test::writeFile(home / "blocker", "");
    // A folder cannot be made below a plain file. The path is still returned, so the log line is
    // the one sign of trouble at this point.
    fu->setWritablePath(home / "blocker/save");
    test::LogCapture log;
    EXPECT_EQ(fu->getWritablePath(), home / "blocker/save/");
    fu->getWritablePath();
    EXPECT_EQ(log.lines.size(), 1u);
}

// Deleted under the running game, the folder is made again by the next save, and the lock the
// game held on the old one is taken on the new one.
TEST_F(FileUtilsTest, WritableFolderDeletedWhileRunningIsMadeAgainAndRelocked) {
    test::TempDir home;
    const std::string dir = home / "save";
    fu->setWritablePath(dir);
    std::string error;
    ASSERT_EQ(fu->lockWritablePath(error), DirectoryLock::Status::Acquired) << error;
    ASSERT_TRUE(fs::exists(dir + "/" + DirectoryLock::kLockFileName));
    // Takes the lock file away with the folder. The held lock now belongs to a deleted file, so it
    // would not keep anyone out of a new folder of the same name.
    fs::remove_all(dir);
    EXPECT_TRUE(fu->writeStringToFile("x", fu->getWritablePath() + "playerdata.plist"));
    EXPECT_TRUE(fs::is_regular_file(dir + "/playerdata.plist"));
    EXPECT_TRUE(fu->holdsWritableLock());
    // A second attempt is refused even within the same process, which lets the test see the lock
    // without starting another.
    DirectoryLock::Result second = DirectoryLock::tryAcquire(dir);
    EXPECT_EQ(second.status, DirectoryLock::Status::HeldElsewhere) << "the new folder is locked too";
}

TEST_F(FileUtilsTest, OneLockPerWritableFolder) {
    test::TempDir home;
    fu->setWritablePath(home / "a");
    std::string error;
    ASSERT_EQ(fu->lockWritablePath(error), DirectoryLock::Status::Acquired) << error;
    EXPECT_EQ(fu->lockWritablePath(error), DirectoryLock::Status::Acquired) << "taking it again is a no-op";
    DirectoryLock::Result other = DirectoryLock::tryAcquire(home / "a");
    EXPECT_EQ(other.status, DirectoryLock::Status::HeldElsewhere);
    EXPECT_EQ(other.lock, nullptr);
    EXPECT_NE(other.error.find(".lock"), std::string::npos) << other.error;

    // Another folder: the first is free again.
    fu->setWritablePath(home / "b");
    // Choosing another folder gives up the lock at once, before a new one is taken.
    EXPECT_FALSE(fu->holdsWritableLock());
    DirectoryLock::Result now = DirectoryLock::tryAcquire(home / "a");
    EXPECT_EQ(now.status, DirectoryLock::Status::Acquired);
    EXPECT_EQ(fu->lockWritablePath(error), DirectoryLock::Status::Acquired);

    // A lock file that cannot be opened (a folder by that name) fails with a reason.
    fs::create_directories(home / "c/.lock");
    DirectoryLock::Result failed = DirectoryLock::tryAcquire(home / "c");
    // Failed is kept apart from HeldElsewhere, so a lock file that cannot be opened is not
    // mistaken for a folder in use.
    EXPECT_EQ(failed.status, DirectoryLock::Status::Failed);
    EXPECT_NE(failed.error.find("cannot open lock file"), std::string::npos) << failed.error;
}

TEST_F(FileUtilsTest, MoveAsideNeverReplacesAnything) {
    test::TempDir home;
    const std::string file = home / "save.plist";
    // The cases build on each other, as moved files stay where they went. Run in order: .bad is
    // free and used; with it taken, .bad.1 is next; then .bad, .bad.1 and the folder .bad.2 are
    // taken, so the third move ends at .bad.3.
    struct Case {
        const char* what;
        const char* taken;  // made before the move: "" none, else a file or folder name
        bool folder;
        const char* expected;
    } cases[] = {
        {"free name", "", false, "save.plist.bad"},
        {"taken by a file", "save.plist.bad", false, "save.plist.bad.1"},
        {"taken by a folder", "save.plist.bad.2", true, "save.plist.bad.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(file, c.what);
        if (*c.taken) {
            if (c.folder) fs::create_directory(home / c.taken);
            else test::writeFile(home / c.taken, "taken");
        }
        EXPECT_EQ(fu->moveAside(file, ".bad"), home / c.expected);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(test::readFile(home / c.expected), c.what);
    }
    // A dangling link takes its name too: rename would replace the link.
    fs::create_symlink(home / "nowhere", home / "save.plist.bad.4");
    test::writeFile(file, "linked");
    // The link at .bad.4 points to nothing, so a check that follows links would call that name
    // free; the move has to go on to 5.
    EXPECT_EQ(fu->moveAside(file, ".bad"), home / "save.plist.bad.5");

    // No name free: one line, and the file is where it was.
    for (int n = 6; n < FileUtils::kMaxAsideNames; ++n)
        fs::create_directory(home / ("save.plist.bad." + std::to_string(n)));
    // Names .bad and .bad.1 to .bad.5 are taken from above, the loop took 6 up to kMaxAsideNames -
    // 1, and no number beyond that is tried.
    test::writeFile(file, "stuck");
    test::LogCapture log;
    EXPECT_EQ(fu->moveAside(file, ".bad"), "");
    EXPECT_EQ(test::readFile(file), "stuck");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(FileUtilsTest, DefaultWritableFolderFollowsXdgThenHome) {
    test::TempDir home;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    fu->setWritablePath("");
    // The application names its folder; the default path follows the name until a folder is set.
    fu->setDataFolderName("other");
    EXPECT_EQ(fu->getWritablePath(), home / "xdg/other/");
    fu->setDataFolderName("ruvanta");
    EXPECT_EQ(fu->getWritablePath(), home / "xdg/ruvanta/");
    EXPECT_TRUE(fs::is_directory(home / "xdg/ruvanta"));
    fu->setWritablePath(home / "chosen");
    fu->setDataFolderName("ruvanta2");
    EXPECT_EQ(fu->getWritablePath(), home / "chosen/");
    fu->setDataFolderName("ruvanta");

    setenv("HOME", (home / "h").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), home / "h/.local/share/ruvanta/");

    unsetenv("XDG_DATA_HOME");
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), home / "h/.local/share/ruvanta/");

    // No HOME at all (a service manager, some sudo set-ups): the user's home all the same, never
    // a folder under wherever the game was started.
    unsetenv("HOME");
    fu->setWritablePath("");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(fu->getWritablePath(), (fs::path(user->pw_dir) / ".local/share/ruvanta/").string());
    fu->setWritablePath(home / "chosen");  // not the real home from here on

    if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

// What a tool may not write to: the save folder and anything in it, however the path is spelt.
TEST_F(FileUtilsTest, PathsInTheWritableFolderAreKnownWhateverTheirSpelling) {
    test::TempDir home;
    const fs::path save = fs::path(home.path()) / "save";
    fs::create_directories(save / "sub");
    fs::create_directories(fs::path(home.path()) / "elsewhere");
    fs::create_directory_symlink(save, fs::path(home.path()) / "link-to-save");
    fs::create_symlink(save / "playerdata.plist", fs::path(home.path()) / "elsewhere/link-to-file");
    fu->setWritablePath(save.string());
    const struct {
        std::string path;
        bool inside;
    } cases[] = {
        {(save / "playerdata.plist").string(), true},
        {save.string(), true},
        {(save / "sub/new.json").string(), true},
        {(save / "../save/x.png").string(), true},
        {(fs::path(home.path()) / "link-to-save/playerdata.plist").string(), true},
        {(fs::path(home.path()) / "elsewhere/link-to-file").string(), true},
        {(fs::path(home.path()) / "elsewhere/state.json").string(), false},
        {(fs::path(home.path()) / "save-other/x.png").string(), false},
        {(save / "../elsewhere/x.png").string(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(fu->isInWritableFolder(c.path), c.inside) << c.path;
    const fs::path cwd = fs::current_path();
    fs::current_path(save);
    EXPECT_TRUE(fu->isInWritableFolder("dump.json")) << "relative to where the game runs";
    fs::current_path(cwd);
}

TEST_F(FileUtilsTest, ValueMapAndVectorFilesCheckTheirRoot) {
    test::writeFile(root / "Data/map.plist",
                    "<plist version=\"1.0\"><dict><key>a</key><integer>3</integer></dict></plist>");
    test::writeFile(root / "Data/list.plist",
                    "<plist version=\"1.0\"><array><string>x</string><true/></array></plist>");
    EXPECT_EQ(fu->getValueMapFromFile("map.plist").at("a").asInt(), 3);
    ValueVector list = fu->getValueVectorFromFile("list.plist");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asString(), "x");
    EXPECT_TRUE(list[1].asBool());

    // A wrong root type and a missing file both give an empty container; the log tells them apart.
    // The type messages carry the resolved path, while the missing file is named as it was asked
    // for.
    test::LogCapture log;
    EXPECT_TRUE(fu->getValueMapFromFile("list.plist").empty());
    EXPECT_TRUE(fu->getValueVectorFromFile("map.plist").empty());
    EXPECT_TRUE(fu->getValueMapFromFile("absent.plist").empty());
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "plist property list " + (root / "Data/list.plist") + " does not hold a dictionary",
                             "plist property list " + (root / "Data/map.plist") + " does not hold an array",
                             "files file not found: absent.plist"}));
}


// The image and bank readers' whole-file read: the block is asked for once, at the file's size,
// and never for a file it refuses.
TEST(WholeFileTest, ReadsWholeFilesAndRefusesTheRest) {
    test::TempDir dir;
    test::writeFile(dir / "five", "12345");
    test::writeFile(dir / "empty", "");
    fs::create_directories(dir / "folder");
    struct Case {
        const char* name;
        uint64_t limit;
        bool allocates;
        WholeFileStatus status;
    } cases[] = {
        {"five", 5, true, WholeFileStatus::Ok},           {"five", 4, false, WholeFileStatus::TooLarge},
        {"empty", 5, false, WholeFileStatus::Empty},      {"absent", 5, false, WholeFileStatus::CannotOpen},
        {"folder", 5, false, WholeFileStatus::CannotRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
        std::vector<size_t> asked;
        std::vector<unsigned char> block(8, '-');
        size_t size = 0;
        const auto allocate = [&](size_t n) {
            asked.push_back(n);
            return block.data();
        };
        EXPECT_EQ(readWholeFile(dir / c.name, c.limit, allocate, &size), c.status);
        EXPECT_EQ(asked, c.allocates ? std::vector<size_t>{5} : std::vector<size_t>{});
        if (c.status == WholeFileStatus::Ok) {
            EXPECT_EQ(std::string(block.begin(), block.begin() + long(size)), "12345");
        }
    }
    size_t size = 0;
    EXPECT_EQ(readWholeFile(dir / "five", 5, [](size_t) { return nullptr; }, &size), WholeFileStatus::CannotRead)
        << "an allocation that fails is a read that fails";
}

}  // namespace
}  // namespace rv
