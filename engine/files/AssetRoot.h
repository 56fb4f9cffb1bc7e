#pragma once
// Where a run's assets are when no --assets names them. A program may sit in its build tree (the
// assets beside it in "Resources/"), in an installed tree (the assets in the data folder of the
// same prefix), in such a tree moved somewhere else, or anywhere else as a lone copy; so the
// folders are tried relative to the program first and the folder the build was configured to
// install into last. A folder holds the assets when any of the search paths (SD/, Data/, ...) is
// a folder inside it.
#include <string>
#include <vector>

namespace rv::AssetRoot {

// Where an installed program's data folders are: relative to the program's folder (so that a
// moved tree still finds them), and as configured at build time. Either may be empty (unknown).
struct InstallLayout {
    std::string relativeDataRoot;  // e.g. "../share/games"
    std::string dataRoot;          // e.g. "/usr/share/games"
    std::string fixedRoot;         // a complete asset root instead of the two (a page's "/assets")
};

// The layout this build was configured with.
InstallLayout configuredLayout();

// The folders to try, in order, each ending with '/': programFolder + "Resources/", then
// programFolder + relativeDataRoot + "/" + dataFolder, then dataRoot + "/" + dataFolder, then
// fixedRoot. Entries of an empty part are left out; an empty programFolder (unknown) leaves out
// the first two. Paths are made lexically normal ("a/b/../c" -> "a/c").
std::vector<std::string> candidates(const std::string& programFolder, const std::string& dataFolder,
                                    const InstallLayout& layout);

// The first candidate holding one of `subfolders` as a folder. When none does, the last
// candidate (or "Resources/" when there is none), after one log line naming every folder tried.
std::string find(const std::vector<std::string>& candidates, const std::vector<std::string>& subfolders);

}  // namespace rv::AssetRoot
