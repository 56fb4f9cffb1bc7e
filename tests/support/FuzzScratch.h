#pragma once
// The folder a file-loading fuzz target writes its inputs to, so every load and save goes through
// real files (and the saves sync): one for the whole run, on a memory file system when there is
// one, removed when the process exits. `name` tells the targets' folders apart.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"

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

// One input of a loader's target, on disk where the game looks for `fileName` (the scratch
// folder, made the writable path), with no file set aside by the input before.
struct FuzzInput {
    std::string path;
    std::string bad;    // where a loader sets a damaged file aside
    bool isDictionary;  // the bytes parse as a dictionary: the loader must take them
    std::string bytes;
};

inline FuzzInput placeFuzzInput(const char* name, const char* fileName, const uint8_t* data, size_t size) {
    rv::FileUtils::getInstance()->setWritablePath(fuzzScratch(name) + "/");
    FuzzInput in{fuzzScratch(name) + "/" + fileName, "", false,
                 std::string(reinterpret_cast<const char*>(data), size)};
    in.bad = in.path + ".bad";
    std::error_code ec;
    std::filesystem::remove(in.bad, ec);
    std::FILE* f = std::fopen(in.path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    const std::optional<rv::Value> parsed = rv::PlistReader::parse(in.bytes.data(), size, "fuzz");
    in.isDictionary = parsed && parsed->getType() == rv::Value::Type::MAP;
    return in;
}

inline std::string readFile(const std::string& path) {
    return rv::FileUtils::getInstance()->getStringFromFile(path);
}

}  // namespace rv::test
