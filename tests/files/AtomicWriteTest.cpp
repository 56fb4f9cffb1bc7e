/*
 * Checks that writing a file through FileUtils is all or nothing: the target ends up with the
 * complete new content, or the folder stays as it was. The failure test runs a table whose entries
 * set up one obstacle, return the target path and supply an undo step, then share one set of
 * checks. Folder listings reveal stray temporary files, and LogCapture counts the log lines.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "engine/files/AtomicFileWriter.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/Python.h"
#include "support/TempDir.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

// Sorted because directory_iterator gives no fixed order. Dot files are listed too, so a forgotten
// temporary file shows up in the comparison.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, ReplacesTheFileKeepsItsModeAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir / "playerdata.plist";
    auto* fu = FileUtils::getInstance();
    ASSERT_TRUE(fu->writeStringToFile("first", path));
    EXPECT_EQ(test::readFile(path), "first");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // Changed away from the 0644 of a new file, so that the next write must carry the mode over
    // from the file it replaces.
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(fu->writeValueMapToFile(ValueMap{{"gold", 12}}, path));
    EXPECT_EQ(fu->getValueMapFromFile(path).at("gold").asInt(), 12);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"playerdata.plist"}));

    ASSERT_TRUE(fu->writeStringToFile("", path));
    EXPECT_EQ(test::readFile(path), "");
}

TEST(AtomicWrite, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
    test::TempDir dir;
    const std::string path = dir / "playerdata.plist";
    test::writeFile(path, "saved");
    // Two names fit the target's name plus .tmp. and six characters. The third ends in five
    // characters, the fourth belongs to another target and the last is an ordinary file, so those
    // three must stay.
    for (const char* name : {".playerdata.plist.tmp.a1B2c3", ".playerdata.plist.tmp.ZZZZZZ",
                             ".playerdata.plist.tmp.short", ".other.plist.tmp.a1B2c3", "notes.txt"})
        test::writeFile(dir / name, "x");
    test::LogCapture log;
    EXPECT_EQ(AtomicFileWriter::removeLeftovers(path), 2);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".other.plist.tmp.a1B2c3", ".playerdata.plist.tmp.short",
                                                              "notes.txt", "playerdata.plist"}));
    EXPECT_EQ(AtomicFileWriter::removeLeftovers(dir / "missing/playerdata.plist"), 0);
}

// Each case breaks one step of the write; the old file must survive untouched, nothing else may
// appear in the folder, and the failure is one log line.
TEST(AtomicWrite, AFailedWriteLeavesTheOldFileAndLogsOneLine) {
    struct Case {
        const char* name;
        std::function<std::string(const test::TempDir&)> prepare;  // returns the target path
        std::function<void()> undo;
    };
    // 1 MiB is sixteen times the 64 KiB limit set below, so the content cannot fit.
    const std::string big(1 << 20, 'n');
    rlimit savedLimit {};
    getrlimit(RLIMIT_FSIZE, &savedLimit);

    std::vector<Case> cases = {
        {"folder missing", [](const test::TempDir& d) { return d / "gone/playerdata.plist"; }, [] {}},
        {"target is a folder",
         [](const test::TempDir& d) {
             fs::create_directories(d / "playerdata.plist");
             test::writeFile(d / "playerdata.plist/inside", "old");
             return d / "playerdata.plist";
         },
         [] {}},
        // A full disk, as far as this process can tell: writes past 64 KiB fail with EFBIG.
        {"disk full",
         [](const test::TempDir& d) {
             test::writeFile(d / "playerdata.plist", "old");
             // By default SIGXFSZ ends the process; ignored, it lets write return EFBIG, which the
             // writer can report.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small{64 * 1024, 64 * 1024};
             setrlimit(RLIMIT_FSIZE, &small);
             return d / "playerdata.plist";
         },
         [savedLimit] { setrlimit(RLIMIT_FSIZE, &savedLimit); }},
    };
    // Permission bits do not stop root, so the read-only folder only applies to other users.
    if (geteuid() != 0) {
        cases.push_back({"read-only folder",
                         [](const test::TempDir& d) {
                             test::writeFile(d / "playerdata.plist", "old");
                             // Read and search permission stay, so the checks can still list and
                             // read, but no file can be created or renamed in the folder.
                             chmod(d.path().c_str(), 0555);
                             return d / "playerdata.plist";
                         },
                         [] {}});
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::string target = c.prepare(dir);
        // Taken after prepare, so it holds what the case set up and nothing from the write.
        auto before = namesIn(dir.path());
        bool ok;
        {
            test::LogCapture log;
            ok = FileUtils::getInstance()->writeStringToFile(big, target);
            c.undo();
            EXPECT_EQ(log.lines.size(), 1u);
            if (!log.lines.empty()) {
                EXPECT_NE(log.lines[0].find(target), std::string::npos) << log.lines[0];
            }
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(namesIn(dir.path()), before);
        // With the folder missing neither branch applies, and the listing check above has shown
        // that it was not created.
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(test::readFile(target), "old");
        } else if (fs::is_directory(target)) {
            EXPECT_EQ(test::readFile(target + "/inside"), "old");
        }
        // The read-only case took the write bit away; without it an ordinary user could not delete
        // the folder's content.
        chmod(dir.path().c_str(), 0755);
    }
}

}  // namespace
}  // namespace rv
