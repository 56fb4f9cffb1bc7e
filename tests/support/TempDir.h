#pragma once
// A fresh folder under $TMPDIR (or /tmp) for one test, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rv::test {

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/ruvanta-test-XXXXXX";
        if (char* p = mkdtemp(pattern.data())) _path = p;
    }
    ~TempDir() {
        if (_path.empty()) return;
        std::error_code ec;
        // Tests may leave read-only folders behind; make them writable again so removal works.
        for (auto it = std::filesystem::recursive_directory_iterator(_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // No trailing slash.
    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

}  // namespace rv::test
