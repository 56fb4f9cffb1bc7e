#pragma once
// Replaces a file so that a crash or power cut at any moment leaves either the old contents or
// the new ones on disk, never a torn mix: the bytes go to a temporary file in the target's
// folder (rename is only atomic within one file system), which is flushed and synced before it
// is renamed over the target, and the folder is synced so the rename itself is durable.
#include <cstddef>
#include <functional>
#include <string>

namespace rv {

class AtomicFileWriter {
public:
    // Returns false after logging one line (tag "files") when any step fails; the target is then
    // unchanged and no temporary file is left behind. A new file gets mode 0644; a replaced one
    // keeps its mode.
    static bool write(const std::string& fullPath, const void* data, size_t size);

    // Called after every successful write, with its path: where the folder is only a copy of the
    // real storage (the browser's, in memory until copied to IndexedDB) this makes the write last.
    static void setAfterWrite(std::function<void(const std::string& fullPath)> hook);

    // Deletes the temporary files that writes of fullPath left when the process was killed
    // mid-write. Only for a moment when no write of that file is running. Returns how many went
    // (one log line when any did).
    static int removeLeftovers(const std::string& fullPath);
};

}  // namespace rv
