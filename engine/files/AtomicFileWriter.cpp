/*
 * Writes a file by building a complete temporary beside the target and renaming it into place.
 * write keeps a fixed order: create, set mode, write, flush, fsync, close, rename, sync the
 * folder, call the hook. A failure up to and including the rename ends in fail, which logs and
 * returns false. removeLeftovers matches the temporary names that write makes, so the two must
 * change together.
 */
#include "engine/files/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace rv {
namespace {

// Gives "a" for "a/b", "/" for "/b" and "." for "b", so the result is not empty for a bare name or
// a file in the root.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool fail(const std::string& path, const char* step, int err) {
    logE("files", "cannot write " + path + ": " + step + ": " + std::strerror(err));
    return false;
}

}  // namespace

int AtomicFileWriter::removeLeftovers(const std::string& fullPath) {
    const std::string folder = folderOf(fullPath);
    const size_t slash = fullPath.find_last_of('/');
    const std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    // mkstemp's pattern: the hidden name, ".tmp.", then six characters.
    const std::string prefix = "." + base + ".tmp.";
    std::error_code ec;
    int removed = 0;
    // With ec passed, a folder that cannot be opened gives an end iterator, so the loop is skipped
    // and 0 is returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For base "a.txt" the prefix ".a.txt.tmp." has 11 characters, so only 17-character names
        // starting with it match.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code rec;
        if (entry.is_regular_file(rec) && std::filesystem::remove(entry.path(), rec)) ++removed;
    }
    if (removed > 0)
        logI("files", "removed " + std::to_string(removed) + " unfinished write(s) of " + fullPath);
    return removed;
}

namespace {
// A function-local static is built on first use, so the hook can be set even during static
// initialisation.
std::function<void(const std::string&)>& afterWrite() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void AtomicFileWriter::setAfterWrite(std::function<void(const std::string&)> hook) { afterWrite() = std::move(hook); }

bool AtomicFileWriter::write(const std::string& fullPath, const void* data, size_t size) {
    if (fullPath.empty() || fullPath.back() == '/') return fail(fullPath, "not a file name", EINVAL);
    const std::string folder = folderOf(fullPath);
    const size_t slash = fullPath.find_last_of('/');
    const std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);

    // Hidden and unique, so a reader listing the folder never mistakes it for the real file and
    // two writers never share one.
    std::string temp = folder + "/." + base + ".tmp.XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return fail(fullPath, "create temporary file", errno);

    mode_t mode = 0644;
    struct stat st {};
    if (stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    // mkstemp creates the file readable and writable by its owner only; without this the renamed
    // file would keep that mode.
    if (fchmod(fd, mode) != 0) {
        int err = errno;
        close(fd);
        unlink(temp.c_str());
        return fail(fullPath, "chmod", err);
    }

    FILE* f = fdopen(fd, "wb");
    if (!f) {
        // Saved first, because close and unlink may overwrite errno.
        int err = errno;
        close(fd);
        unlink(temp.c_str());
        return fail(fullPath, "fdopen", err);
    }
    const char* step = nullptr;
    int err = 0;
    // The chain stops at the first failure. The flush must precede fsync, which only syncs what
    // has already left stdio's buffer for the kernel.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) step = "write";
    else if (std::fflush(f) != 0) step = "flush";
    else if (fsync(fileno(f)) != 0) step = "fsync";
    if (step) err = errno;
    // fclose runs even after a failed step, since it also releases fd; its own error is recorded
    // only when no earlier step failed.
    if (std::fclose(f) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (step) {
        unlink(temp.c_str());
        return fail(fullPath, step, err);
    }

    if (rename(temp.c_str(), fullPath.c_str()) != 0) {
        err = errno;
        unlink(temp.c_str());
        return fail(fullPath, "rename", err);
    }

    // The new contents are in place; a failed folder sync only weakens durability, so it is
    // logged but does not turn a finished write into a reported failure.
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        if (fsync(dirFd) != 0) logW("files", "cannot sync folder " + folder + ": " + std::strerror(errno));
        close(dirFd);
    }
    if (afterWrite()) afterWrite()(fullPath);
    return true;
}

}  // namespace rv
