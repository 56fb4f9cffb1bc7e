/*
 * Turns sprite-sheet property lists into named frames that sprites look up. Loading resolves the
 * plist, chooses its texture and passes both on to be parsed, where each frame is stored under its
 * own name and its aliases. A sheet whose image is still arriving is parked in a waiting map
 * instead, and a lookup that misses loads the parked sheets whose images have come before it gives
 * up. Sheets recorded as loaded are skipped on later requests.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteSheetParser.h"

namespace rv {
namespace {
constexpr const char* TAG = "sprite_frames";

// Keeps the trailing slash so a file name can be appended directly: "ui/hud.plist" gives "ui/",
// and "hud.plist" gives "".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot counts as an extension only after the last slash: "ui/hud.plist" becomes "ui/hud.png",
// while "v1.2/hud" becomes "v1.2/hud.png" and keeps its directory whole.
std::string withPngExtension(const std::string& plistName) {
    size_t dot = plistName.rfind('.');
    size_t slash = plistName.rfind('/');
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                           ? plistName.substr(0, dot) : plistName;
    return stem + ".png";
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) { load(plistName, nullptr); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, const std::string& textureFileName) {
    load(plistName, &textureFileName);
}

void SpriteFrameCache::load(const std::string& plistName, const std::string* textureFileName) {
    // Only a sheet whose frames were added is recorded here, placeholder frames included. One that
    // could not be found or read, or is still waiting, can be requested again.
    if (_loadedSheets.count(plistName)) return;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(plistName);
    if (path.empty()) return;  // FileUtils logs the missing name
    ValueMap root = fu->getValueMapFromFile(path);
    if (root.empty()) {
        logE(TAG, "sheet " + plistName + " is empty or unreadable");
        return;
    }
    std::string texName;
    if (textureFileName && !textureFileName->empty()) {
        texName = *textureFileName;
    } else {
        texName = SpriteSheetParser::textureFileName(root);
        if (texName.empty()) texName = withPngExtension(plistName);
    }
    // A texture beside the plist wins over one found elsewhere through the search paths.
    std::string besidePlist = directoryOf(path) + texName;
    // Only a bare file name is tried beside the plist; a name with a slash goes to the texture
    // cache unchanged.
    const std::string textureName =
        texName.find('/') == std::string::npos && fu->isFileExist(besidePlist) ? besidePlist : texName;
    Texture2D* texture = TextureCache::current()->addImage(textureName);
    // Returns before any frame is added or the sheet is marked loaded, so the later call reads the
    // plist afresh and runs the whole load with the image name remembered here.
    if (!texture && fu->isArriving(textureName)) {
        _waitingSheets[plistName] = textureName;
        return;
    }
    _waitingSheets.erase(plistName);
    if (!texture) {
        logE(TAG, "sheet " + plistName + ": image " + textureName + " missing; its frames show a placeholder");
        texture = Texture2D::getPlaceholder();
    }
    addSpriteFramesWithDictionary(root, texture, plistName);
    _loadedSheets.insert(plistName);
}

void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::pair<std::string, std::string>>& sheets) {
    for (const auto& [plist, image] : sheets) load(plist, &image);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& sourceName) {
    if (!texture) return;
    SheetDesc desc = SpriteSheetParser::parse(sheet, sourceName);
    for (const SheetFrameDesc& d : desc.frames) {
        Rect rect = d.rect;
        bool rotated = d.rotated;
        // The sheet's rectangles do not fit the placeholder's pixels, so every frame shows all of
        // it, unrotated. The offset and original size still come from the sheet, which keeps the
        // layout as designed.
        if (texture->isPlaceholder()) {
            rect = Rect(Vec2(), texture->getContentSize());
            rotated = false;
        }
        SpriteFrame* f = SpriteFrame::create(texture, rect, rotated, d.offset, d.originalSize);
        addSpriteFrame(f, d.name);
        for (const std::string& alias : d.aliases) addSpriteFrame(f, alias);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A frame already held under this name is replaced. Forgetting the missing report lets the
    // name be logged again if the frame is later removed and looked up.
    _frames[name] = RefPtr<SpriteFrame>(frame);
    _reportedMissing.erase(name);
}

bool SpriteFrameCache::loadArrivedSheets() {
    std::vector<std::pair<std::string, std::string>> arrived;
    FileUtils* fu = FileUtils::getInstance();
    // The arrived sheets are copied out first because load() erases from _waitingSheets, which
    // would invalidate the iterator of a loop over that map.
    for (const auto& [plist, image] : _waitingSheets)
        if (!fu->isArriving(image)) arrived.emplace_back(plist, image);
    for (const auto& [plist, image] : arrived) load(plist, &image);
    return !arrived.empty();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    // The search is repeated because the loads may have inserted into _frames, and the old
    // iterator was the end anyway.
    if (it == _frames.end() && loadArrivedSheets()) it = _frames.find(name);
    if (it != _frames.end()) return it->second.get();
    if (_reportedMissing.insert(name).second) logE(TAG, "missing sprite frame \"" + name + "\"");
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) {
    return _frames.count(name) != 0 || (loadArrivedSheets() && _frames.count(name) != 0);
}

// The sheet stays marked as loaded, so asking for it again does not bring this frame back;
// removeSpriteFrames() clears that record too.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _loadedSheets.clear();
    _waitingSheets.clear();
    _reportedMissing.clear();
}

}  // namespace rv
