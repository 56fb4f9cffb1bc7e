#include "engine/files/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/files/AtomicFileWriter.h"
#include "engine/files/PlistReader.h"
#include "engine/files/PlistWriter.h"

namespace rv {
namespace {

constexpr const char* kAndroidAssetPrefix = "file:///android_asset/";

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// mkdir -p; existing folders are fine.
bool makeFolders(const std::string& dir) {
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        std::string part = dir.substr(0, pos);
        if (part.empty() || part.back() == '/') continue;
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultWritablePath(const std::string& folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg && isAbsolute(xdg)) return withSlash(xdg) + folder + "/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/" + folder + "/";
    // HOME is unset under some service managers and sudo set-ups; the user still has a home.
    passwd entry {};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        isAbsolute(found->pw_dir))
        return withSlash(found->pw_dir) + ".local/share/" + folder + "/";
    logE("files", "no HOME and no home in the password database: saving under ./" + folder + "/");
    return "./" + folder + "/";
}

namespace fs = std::filesystem;

// `path` made absolute, with every link on the way followed as a write to it would follow
// them; the parts that do not exist yet are kept as written.
fs::path resolvedForWriting(const std::string& path) {
    std::error_code ec;
    fs::path at = fs::absolute(path, ec).lexically_normal();
    for (int hops = 0; hops < 40 && fs::is_symlink(at, ec); ++hops) {
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        at = (target.is_absolute() ? target : at.parent_path() / target).lexically_normal();
    }
    const fs::path canonical = fs::weakly_canonical(at, ec);
    return ec ? at : canonical;
}

template <class Out>
bool readWhole(const std::string& path, Out& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// readWhole for the public readers: a failure logs one line and leaves `out` empty.
template <class Out>
bool readWholeOrLog(const std::string& path, Out& out) {
    if (readWhole(path, out)) return true;
    logE("files", "cannot read " + path + ": " + std::strerror(errno));
    out.clear();
    return false;
}

// The root of the property list in `bytes` if it is a `want`; otherwise nothing, after one line
// (from the reader, or here saying the list does not hold `what`).
std::optional<Value> plistRoot(const char* bytes, size_t size, const std::string& source, Value::Type want,
                               const char* what) {
    auto root = PlistReader::parse(bytes, size, source);
    if (!root) return std::nullopt;
    if (root->getType() != want) {
        logE("plist", "property list " + source + " does not hold " + what);
        return std::nullopt;
    }
    return root;
}

std::optional<Value> plistRootFromFile(const FileUtils& files, const std::string& filename, Value::Type want,
                                       const char* what) {
    std::string path = files.fullPathForFilename(filename);
    std::string bytes;
    if (path.empty() || !readWholeOrLog(path, bytes)) return std::nullopt;
    return plistRoot(bytes.data(), bytes.size(), path, want, what);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils()
    : _assetRoot("Resources/"), _searchPaths{"SD", "Data", "Sound"},
      _dataFolder("app"), _writablePath(defaultWritablePath(_dataFolder)) {}

void FileUtils::setAssetRoot(const std::string& dir) {
    // Made absolute once, here: every path found is then absolute and finds itself when it is
    // looked up again (a sheet names its texture from its own path), where a relative root would
    // be put in front of it a second time.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(dir.empty() ? "." : dir, ec);
    _assetRoot = ec ? (dir.empty() ? std::string("./") : withSlash(dir)) : withSlash(absolute.lexically_normal().string());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { _searchPaths = paths; }

void FileUtils::addSearchPath(const std::string& path) { _searchPaths.push_back(path); }

std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return {};
    if (filename.rfind(kAndroidAssetPrefix, 0) == 0) {
        std::string path = _assetRoot + filename.substr(std::strlen(kAndroidAssetPrefix));
        return isRegularFile(path) ? path : std::string();
    }
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : std::string();
    for (const std::string& sp : _searchPaths) {
        std::string dir = isAbsolute(sp) ? withSlash(sp) : (sp.empty() ? _assetRoot : _assetRoot + withSlash(sp));
        std::string path = dir + filename;
        if (isRegularFile(path)) return path;
    }
    std::string path = _assetRoot + filename;
    return isRegularFile(path) ? path : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string path = resolve(filename);
    if (path.empty() && !isArriving(filename) && _loggedMissing.insert(filename).second)
        logE("files", "file not found: " + filename);
    return path;
}

bool FileUtils::isArriving(const std::string& filename) const {
    if (!_arrivals || filename.empty()) return false;
    // The places resolve() looks, as paths under the asset root.
    std::vector<std::string> candidates;
    if (filename.rfind(kAndroidAssetPrefix, 0) == 0) {
        candidates.push_back(filename.substr(std::strlen(kAndroidAssetPrefix)));
    } else if (isAbsolute(filename)) {
        if (filename.rfind(_assetRoot, 0) == 0) candidates.push_back(filename.substr(_assetRoot.size()));
    } else {
        for (const std::string& sp : _searchPaths)
            if (!isAbsolute(sp)) candidates.push_back(sp.empty() ? filename : withSlash(sp) + filename);
        candidates.push_back(filename);
    }
    for (const std::string& c : candidates)
        if (_arrivals->isArriving(c)) return true;
    return false;
}

bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename).empty(); }

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string out;
    std::string path = fullPathForFilename(filename);
    if (!path.empty()) readWholeOrLog(path, out);
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> out;
    std::string path = fullPathForFilename(filename);
    if (!path.empty()) readWholeOrLog(path, out);
    return out;
}

std::string FileUtils::getWritablePath() const {
    // Checked on every call (one stat, and calls come only around saves and loads): a folder
    // deleted under the running game must be made again, or every later save fails.
    struct stat st {};
    if (stat(_writablePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return _writablePath;
    if (makeFolders(_writablePath)) {
        _writableFailed = false;
        // A lock held on the deleted folder guards nothing now; the new folder needs its own.
        if (_writableLock) {
            DirectoryLock::Result again = DirectoryLock::tryAcquire(_writablePath);
            _writableLock = std::move(again.lock);
            if (!_writableLock) logE("files", "writable folder made again but not locked: " + again.error);
        }
    } else if (!_writableFailed) {
        // Every save asks again; one line until the folder can be made is enough.
        _writableFailed = true;
        logE("files", "cannot create writable folder " + _writablePath + ": " + std::strerror(errno));
    }
    return _writablePath;
}

std::string FileUtils::moveAside(const std::string& fullPath, const std::string& suffix) const {
    for (int n = 0; n < kMaxAsideNames; ++n) {
        const std::string aside = fullPath + suffix + (n == 0 ? std::string() : "." + std::to_string(n));
        // Any entry at all, even a dangling link, makes the name taken: rename would replace it.
        struct stat st {};
        if (lstat(aside.c_str(), &st) == 0 || errno != ENOENT) continue;
        if (std::rename(fullPath.c_str(), aside.c_str()) == 0) return aside;
        logE("files", "cannot move " + fullPath + " aside to " + aside + ": " + std::strerror(errno));
        return {};
    }
    logE("files", "cannot move " + fullPath + " aside: " + std::to_string(kMaxAsideNames) + " names from " +
                      fullPath + suffix + " on are all taken");
    return {};
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Made absolute at once: a relative folder would otherwise be looked up through the search
    // paths, miss an existing save file and let the launch write defaults over it.
    std::error_code ec;
    std::string absolute = dir.empty() ? std::string() : std::filesystem::absolute(dir, ec).string();
    if (ec) absolute = dir;
    _writablePath = dir.empty() ? defaultWritablePath(_dataFolder) : withSlash(absolute);
    _writableIsDefault = dir.empty();
    _writableFailed = false;
    _writableLock.reset();
    _writableLockTaken = false;
    _writableLockLost = false;
}

DirectoryLock::Status FileUtils::lockWritablePath(std::string& error) {
    if (_writableLock) return DirectoryLock::Status::Acquired;
    DirectoryLock::Result result = DirectoryLock::tryAcquire(getWritablePath());
    error = result.error;
    _writableLock = std::move(result.lock);
    _writableLockTaken = _writableLockTaken || _writableLock != nullptr;
    return result.status;
}

bool FileUtils::confirmWritableLock() {
    if (_writableLockLost) return false;
    if (!_writableLockTaken) return true;
    getWritablePath();  // a deleted folder is made again, and locked again, here
    if (_writableLock && _writableLock->guardsFolder()) return true;
    DirectoryLock::Result again = DirectoryLock::tryAcquire(_writablePath);
    if (again.lock) {
        _writableLock = std::move(again.lock);
        logW("files", "the lock file of " + _writablePath + " was replaced; locked again");
        return true;
    }
    _writableLock.reset();
    if (again.status != DirectoryLock::Status::HeldElsewhere) {
        // As at launch: a folder that cannot be locked does not stop the saves.
        logE("files", "save folder not locked again: " + again.error);
        return true;
    }
    // Another game holds the folder now and has read what was there: this game's progress is
    // no longer the newest, and writing it would undo the other game's.
    _writableLockLost = true;
    logE("files", "another game took over the save folder " + _writablePath + " (" + again.error +
                      "): nothing more is written there by this one");
    return false;
}

bool FileUtils::isInWritableFolder(const std::string& path) const {
    std::string folder = _writablePath;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const fs::path base = resolvedForWriting(folder);
    const fs::path target = resolvedForWriting(path);
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end() && !b->empty(); ++b, ++t)
        if (t == target.end() || *b != *t) return false;
    return true;
}

void FileUtils::setDataFolderName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) {
        logE("files", "data folder name must be one non-empty path part: '" + name + "'");
        return;
    }
    _dataFolder = name;
    if (_writableIsDefault) setWritablePath("");
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    auto root = plistRootFromFile(*this, filename, Value::Type::MAP, "a dictionary");
    if (!root) return {};
    return std::move(root->asValueMap());
}

ValueMap FileUtils::getValueMapFromData(const char* bytes, size_t size) const {
    auto root = plistRoot(bytes, size, "(memory)", Value::Type::MAP, "a dictionary");
    if (!root) return {};
    return std::move(root->asValueMap());
}

ValueMap FileUtils::getValueMapFromData(const std::vector<uint8_t>& bytes) const {
    return getValueMapFromData(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    auto root = plistRootFromFile(*this, filename, Value::Type::VECTOR, "an array");
    if (!root) return {};
    return std::move(root->asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    std::string text = PlistWriter::write(map);
    return AtomicFileWriter::write(fullPath, text.data(), text.size());
}

bool FileUtils::writeStringToFile(const std::string& contents, const std::string& fullPath) const {
    return AtomicFileWriter::write(fullPath, contents.data(), contents.size());
}

}  // namespace rv
