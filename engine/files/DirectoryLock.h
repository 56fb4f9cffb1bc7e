#pragma once
// An exclusive, advisory lock on a folder, held for as long as the object lives: two processes
// (or two locks in one process) can never hold the same folder at once. It is taken with flock()
// on a lock file inside the folder (kLockFileName, created when missing and left in place, so
// the lock never depends on who made the file). The kernel drops the lock when the process
// ends, however it ends: a killed game never leaves its folder locked.
//
// In an emscripten build there is one page per file system and no second process to keep out:
// acquiring always succeeds and touches nothing.
#include <memory>
#include <string>

namespace rv {

class DirectoryLock {
public:
    static constexpr const char* kLockFileName = ".lock";

    enum class Status {
        Acquired,     // the lock is ours
        HeldElsewhere,  // another process (or another lock object) holds it
        Failed,       // the lock file cannot be made or locked (see the error text)
    };
    struct Result {
        Status status = Status::Failed;
        std::unique_ptr<DirectoryLock> lock;  // set when Acquired
        std::string error;                    // one line, when not Acquired
    };

    // Never blocks. `dir` must exist; a trailing '/' is fine.
    static Result tryAcquire(const std::string& dir);

    // Whether the lock file at the folder's path is still the file this lock holds. It is not
    // once the file was deleted (and perhaps made again by another game), or the folder deleted
    // and made again: the lock then keeps nobody out.
    bool guardsFolder() const;

    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    DirectoryLock(int fd, std::string path) : _fd(fd), _path(std::move(path)) {}

    [[maybe_unused]] int _fd = -1;  // -1 in an emscripten build
    std::string _path;              // the lock file
};

}  // namespace rv
