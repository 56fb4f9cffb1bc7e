#pragma once
// The folder a file-loading fuzz target writes its inputs to, so every load and save goes through
// real files (and the saves sync): one for the whole run, on a memory file system when there is
// one, removed when the process exits. `name` tells the targets' folders apart.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rv::test {

inline const std::string& fuzzScratch(const char* name) {
    // Never freed, so the removal at exit can still name it.
    static const std::string* dir = [name] {
        std::string pattern = std::string(std::filesystem::exists("/dev/shm") ? "/dev/shm/" : "/tmp/") +
                              "ruvanta-" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        auto* kept = new std::string(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return kept;
    }();
    return *dir;
}

}  // namespace rv::test
