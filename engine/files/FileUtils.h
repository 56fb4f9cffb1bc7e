#pragma once
// File access for the engine and the game: asset lookup through ordered search paths under one
// asset root, the per-user writable directory, whole-file reads, and property lists read into
// and written from ValueMap.
//
// Paths are plain UTF-8 strings. Every failure logs one line (tag "files") and returns an empty
// result or false; nothing here throws. All calls come from the main thread.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/files/AssetArrivals.h"
#include "engine/files/DirectoryLock.h"

namespace rv {

class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder holding SD/ Data/ Sound/: "Resources/" until the host sets the one it found
    // (AssetRoot::find) or --assets names. Relative search paths are resolved against
    // the root at lookup time, so the order of setAssetRoot and setSearchPaths does not matter.
    // A relative root is made absolute against the working directory when it is set.
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return _assetRoot; }

    // Searched in order; each entry relative to the asset root unless absolute. Default:
    // "SD", "Data", "Sound". After the list, the asset root itself is searched.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Absolute path of the first existing match, or "" when nothing matches (logged once per
    // name for the life of the process, unless it is still arriving). An absolute name is
    // returned as is when it exists. "file:///android_asset/X", the form the audio banks are
    // named by, means asset root + X.
    std::string fullPathForFilename(const std::string& filename) const;
    // Same lookup, without the log line; regular files only.
    bool isFileExist(const std::string& filename) const;

    // Whole contents; empty when the file is missing or unreadable (one log line).
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // Ends with '/'. Default $XDG_DATA_HOME/<data folder>/, else $HOME/.local/share/<data folder>/
    // (with HOME unset: the home the password database gives the user); --writable-dir replaces it. The folder (and its parents) is created whenever a call finds
    // it missing, so a folder deleted while the game runs is made again by the next save. A
    // folder that cannot be created is logged once until it can be, and the path is still
    // returned (the write that follows then fails and says so).
    std::string getWritablePath() const;
    // Changing the folder releases a lock held on the old one.
    void setWritablePath(const std::string& dir);
    // The application's folder name under the user's data folder ("app" until it is named); one
    // path part. Moves the writable path along while no folder has been set explicitly.
    void setDataFolderName(const std::string& name);
    const std::string& getDataFolderName() const { return _dataFolder; }

    // Takes the exclusive lock on the writable folder (made first when missing), for as long as
    // the process runs or until the folder changes: one running game per save folder. Never
    // blocks; on anything but Acquired, `error` holds one line. Taking it again while held is a
    // no-op. Platforms with no second process (a web page) always acquire it.
    // When the folder is deleted and made again by getWritablePath, the lock is taken again on
    // the new folder.
    DirectoryLock::Status lockWritablePath(std::string& error);
    bool holdsWritableLock() const { return _writableLock != nullptr; }
    // Asked before every save: whether this process may still write to the writable folder.
    // When the lock it took no longer guards the folder there now (its lock file deleted by
    // hand, or the folder deleted and made again by another game), the lock is taken again; if
    // another game holds the new one, this process has lost the folder for good: one line
    // when that is found, then false now and on every later call. True when no lock was ever
    // taken (a folder that could not be locked, tests).
    bool confirmWritableLock();

    // Whether `path` names the writable folder or anything inside it, after links and "..":
    // the player's files, which tools such as a script's dump must never write over.
    bool isInWritableFolder(const std::string& path) const;

    // Property lists. A missing or malformed file gives an empty map (logged); a root that is
    // not a dictionary also gives an empty map.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const std::vector<uint8_t>& bytes) const;
    ValueMap getValueMapFromData(const char* bytes, size_t size) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    // Atomic replacement of fullPath: the new contents go to a temporary file in the same
    // folder, are flushed to disk, then renamed over the target. On any failure the old file
    // is left untouched, the temporary file is removed, one line is logged and false returned.
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& contents, const std::string& fullPath) const;

    // Moves the file at fullPath aside to fullPath + suffix, or, when that name is taken (by a
    // file or anything else), to fullPath + suffix + ".1", ".2", ... up to kMaxAsideNames names
    // in all; nothing already there is ever replaced. Returns the new path, or "" after one log
    // line when no name is free or the rename fails (the file is then where it was).
    static constexpr int kMaxAsideNames = 100;
    std::string moveAside(const std::string& fullPath, const std::string& suffix) const;

    // Forgets which missing names were already logged (tests).
    void clearMissingLog() { _loggedMissing.clear(); }

    // Assets still arriving (AssetArrivals.h). Without arrivals, which is the desktop, every
    // group is in; the browser backend installs the page's.
    void setArrivals(std::unique_ptr<AssetArrivals> arrivals) { _arrivals = std::move(arrivals); }
    bool areAssetsReady(const std::string& group) const { return !_arrivals || _arrivals->isReady(group); }
    float assetProgress(const std::string& group) const { return _arrivals ? _arrivals->progress(group) : 1.f; }
    void wantAssets(const std::string& group) const {
        if (_arrivals) _arrivals->want(group);
    }
    // `filename` is not here yet, but would be found where it will arrive; always false on the
    // desktop. A missing file that is arriving is no error: nothing logs or remembers it missing.
    bool isArriving(const std::string& filename) const;

private:
    FileUtils();
    std::string resolve(const std::string& filename) const;

    std::string _assetRoot;
    std::vector<std::string> _searchPaths;
    std::string _dataFolder;
    std::string _writablePath;  // as set, with a trailing '/'
    bool _writableIsDefault = true;
    mutable bool _writableFailed = false;  // the failure to create it has been logged
    mutable std::unique_ptr<DirectoryLock> _writableLock;
    bool _writableLockTaken = false;  // a lock was taken on this folder
    bool _writableLockLost = false;   // and another game has taken the folder over since
    mutable std::set<std::string> _loggedMissing;
    std::unique_ptr<AssetArrivals> _arrivals;
};

}  // namespace rv
