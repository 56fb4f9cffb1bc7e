#include "engine/files/DirectoryLock.h"

#include <cerrno>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rv {

DirectoryLock::Result DirectoryLock::tryAcquire(const std::string& dir) {
    std::string path = dir.empty() ? std::string(".") : dir;
    if (path.back() != '/') path += '/';
    path += kLockFileName;
    Result result;
#ifdef __EMSCRIPTEN__
    result.status = Status::Acquired;
    result.lock.reset(new DirectoryLock(-1, path));
#else
    // Close-on-exec: a program the game might start must not keep the folder locked after the
    // game has gone.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.error = "cannot open lock file " + path + ": " + std::strerror(errno);
        return result;
    }
    // flock, not fcntl: its lock belongs to this open file, so a second lock in the same process
    // is refused too, and closing some other descriptor of the file never drops it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) {
            result.status = Status::HeldElsewhere;
            result.error = "lock file " + path + " is held by another process";
        } else {
            result.error = "cannot lock " + path + ": " + std::strerror(err);
        }
        return result;
    }
    result.status = Status::Acquired;
    result.lock.reset(new DirectoryLock(fd, path));
#endif
    return result;
}

bool DirectoryLock::guardsFolder() const {
#ifdef __EMSCRIPTEN__
    return true;
#else
    struct stat held {}, there {};
    if (fstat(_fd, &held) != 0 || stat(_path.c_str(), &there) != 0) return false;
    return held.st_dev == there.st_dev && held.st_ino == there.st_ino;
#endif
}

DirectoryLock::~DirectoryLock() {
#ifndef __EMSCRIPTEN__
    // Closing the only descriptor of the open file releases the lock.
    if (_fd >= 0) close(_fd);
#endif
}

}  // namespace rv
