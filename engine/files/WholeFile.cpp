/*
 * Loads a regular file with a single read into memory the caller provides, taking the size from
 * the open handle and reporting each way it can stop as a status.
 */
#include "engine/files/WholeFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace rv {

WholeFileStatus readWholeFile(const std::string& path, uint64_t maxSize,
                              const std::function<unsigned char*(size_t)>& allocate, size_t* size) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return WholeFileStatus::CannotOpen;
    struct stat info;
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return WholeFileStatus::CannotRead;
    if (info.st_size <= 0) return WholeFileStatus::Empty;
    const uint64_t length = uint64_t(info.st_size);
    if (length > maxSize || length > SIZE_MAX) return WholeFileStatus::TooLarge;
    unsigned char* block = allocate(size_t(length));
    if (!block) return WholeFileStatus::CannotRead;
    // A file that shrank after fstat gives a short read and fails here; size is left unset and the
    // block is not released by this function.
    if (std::fread(block, 1, size_t(length), file.get()) != size_t(length)) return WholeFileStatus::CannotRead;
    *size = size_t(length);
    return WholeFileStatus::Ok;
}

}  // namespace rv
