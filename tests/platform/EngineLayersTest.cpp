// The engine's folders are layers: each includes only the folders below it, in the order the
// build lists them (RUVANTA_ENGINE_FOLDERS in CMakeLists.txt, lowest first), and the audio
// runtime only the engine's base and files. An include the other way (the scene graph reaching
// for the Director, say) is a cycle in the making; what a lower layer needs from a higher one is
// handed down instead (SceneServices, the dispatcher's SceneGraphView, LifecycleListener).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

struct Include {
    std::string file;  // relative to the source root
    int line;
    std::string target;  // the engine folder included, e.g. "scene"
    std::string text;
};

// Every include of an engine header in the sources under `tree`.
std::vector<Include> engineIncludes(const fs::path& root, const fs::path& tree) {
    static const std::regex include(R"re(^\s*#\s*include\s*"engine/([a-z]+)/)re");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
        std::ifstream in(p);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, m, include))
                found.push_back({fs::relative(p, root).string(), n, m[1].str(), line});
        }
    }
    return found;
}

// "engine/scene/Node.cpp" -> "scene"; the backends under engine/platform/ are the platform layer.
std::string folderOf(const std::string& file) { return file.substr(7, file.find('/', 7) - 7); }

TEST(EngineLayers, EachFolderIncludesOnlyTheFoldersBelowIt) {
    const fs::path root = RV_SOURCE_DIR;
    const std::vector<std::string> order = split(RV_ENGINE_FOLDERS);
    ASSERT_GE(order.size(), 2u);
    for (const auto& entry : fs::directory_iterator(root / "engine")) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        EXPECT_NE(std::find(order.begin(), order.end(), name), order.end())
            << "engine/" << name << "/ has no place in the layer order";
    }

    const std::vector<Include> includes = engineIncludes(root, "engine");
    EXPECT_GT(includes.size(), 100u) << "the scan found the engine's includes";
    for (const Include& inc : includes) {
        const auto own = std::find(order.begin(), order.end(), folderOf(inc.file));
        const auto used = std::find(order.begin(), order.end(), inc.target);
        ASSERT_NE(own, order.end()) << inc.file;
        EXPECT_TRUE(used != order.end() && used <= own)
            << inc.file << ":" << inc.line << ": " << *own << " includes " << inc.target << " (" << inc.text
            << "), which lies above it";
    }
}

TEST(EngineLayers, TheAudioRuntimeUsesOnlyTheEnginesBaseAndFiles) {
    const fs::path root = RV_SOURCE_DIR;
    for (const Include& inc : engineIncludes(root, "audio"))
        EXPECT_TRUE(inc.target == "base" || inc.target == "files")
            << inc.file << ":" << inc.line << ": the audio runtime includes engine/" << inc.target << " (" << inc.text
            << ")";
}

}  // namespace
