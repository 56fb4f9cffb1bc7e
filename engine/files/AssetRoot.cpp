#include "engine/files/AssetRoot.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/base/Log.h"

// The build names these: the installed data root relative to the installed program and as an
// absolute folder, or (in the browser, whose files are packed at a fixed place) the root itself.
#ifndef RV_INSTALLED_DATA_RELATIVE
#define RV_INSTALLED_DATA_RELATIVE ""
#endif
#ifndef RV_INSTALLED_DATA_ROOT
#define RV_INSTALLED_DATA_ROOT ""
#endif
#ifndef RV_DEFAULT_ASSET_ROOT
#define RV_DEFAULT_ASSET_ROOT ""
#endif

namespace rv::AssetRoot {
namespace {

// Every folder is kept with one trailing '/', the form FileUtils keeps its root in.
std::string folder(const std::filesystem::path& path) {
    std::string text = path.lexically_normal().string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

InstallLayout configuredLayout() {
    return {RV_INSTALLED_DATA_RELATIVE, RV_INSTALLED_DATA_ROOT, RV_DEFAULT_ASSET_ROOT};
}

std::vector<std::string> candidates(const std::string& programFolder, const std::string& dataFolder,
                                    const InstallLayout& layout) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    if (!programFolder.empty()) {
        out.push_back(folder(fs::path(programFolder) / "Resources"));
        if (!layout.relativeDataRoot.empty())
            out.push_back(folder(fs::path(programFolder) / layout.relativeDataRoot / dataFolder));
    }
    if (!layout.dataRoot.empty()) out.push_back(folder(fs::path(layout.dataRoot) / dataFolder));
    if (!layout.fixedRoot.empty()) out.push_back(folder(layout.fixedRoot));
    return out;
}

std::string find(const std::vector<std::string>& candidates, const std::vector<std::string>& subfolders) {
    for (const std::string& root : candidates)
        for (const std::string& sub : subfolders)
            if (!sub.empty() && sub[0] != '/' && isFolder(root + sub)) return root;
    std::string tried;
    for (const std::string& root : candidates) tried += (tried.empty() ? "" : ", ") + root;
    const std::string chosen = candidates.empty() ? std::string("Resources/") : candidates.back();
    logE("files", "no asset folder found (looked in " + (tried.empty() ? std::string("nothing") : tried) +
                      "); using " + chosen + " (--assets DIR names one)");
    return chosen;
}

}  // namespace rv::AssetRoot
