// The engine knows nothing of the game: no engine source names a class of Classes/, the game's
// name, its options or its entry class. A game word in the engine means the dependency runs the
// wrong way; the game registers what the engine needs (options, screens, names) instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// The classes of a tree that have a file pair of their own (one class per pair, named after it).
std::set<std::string> classNames(const fs::path& tree) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (entry.is_regular_file() && entry.path().extension() == ".h") names.insert(entry.path().stem().string());
    return names;
}

TEST(EngineKnowsNoGame, NoEngineFileNamesTheGame) {
    const fs::path root = RV_SOURCE_DIR;
    std::set<std::string> classes = classNames(root / "Classes");
    // A sanity floor: the scan found the game at all.
    ASSERT_TRUE(classes.count("GameLayer") && classes.count("PlayerStats") && classes.count("AppDelegate"));

    // The engine's own classes that a game class may share a name with are not the game's words.
    std::set<std::string> engineClasses = classNames(root / "engine");
    std::string words;
    for (const std::string& name : classes)
        if (!engineClasses.count(name)) words += (words.empty() ? "" : "|") + name;
    const std::regex gameClass("\\b(" + words + ")\\b");
    const std::regex gameWord("ruvanta|autoplay", std::regex::icase);

    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "engine")) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        ++files;
        std::istringstream lines(readFile(entry.path()));
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n) {
            std::smatch m;
            EXPECT_FALSE(std::regex_search(line, m, gameClass) || std::regex_search(line, m, gameWord))
                << fs::relative(entry.path(), root).string() << ":" << n << " names the game (" << m.str() << "): "
                << line;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
