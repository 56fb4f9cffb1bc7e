#pragma once
// Named sprite frames, filled from sheet property lists. The one instance lives for the process.
// Frames are retained by the cache until removed; a sheet loaded twice is read once.
//
// A sheet whose image is still arriving (FileUtils::isArriving: a page downloading the later
// screens' files) waits, quietly: its frames join the cache the first time a name is looked up
// that the cache does not hold and the image has arrived by then.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace rv {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Reads `plistName` (through the search paths) and adds its frames, textured with the image
    // its metadata names, else the plist name with ".png". Missing or unreadable files log a line.
    void addSpriteFramesWithFile(const std::string& plistName);
    // The same with the image named by the caller.
    void addSpriteFramesWithFile(const std::string& plistName, const std::string& textureFileName);
    // Many sheets at once, as at launch: each pair is a plist and its image (empty: the one its
    // metadata names), added in the order given. Only the frame lists and the images' headers are
    // read: the texture cache decodes an image when a screen that draws it is made.
    void addSpriteFramesWithFiles(const std::vector<std::pair<std::string, std::string>>& sheets);
    // Frames of an already parsed sheet over a given texture; `sourceName` labels log lines.
    void addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& sourceName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when unknown; each unknown name is logged once.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name);
    size_t getSpriteFrameCount() const { return _frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    void load(const std::string& plistName, const std::string* textureFileName);
    // Loads the waiting sheets whose images have arrived; true when any did.
    bool loadArrivedSheets();

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::unordered_set<std::string> _loadedSheets;
    std::unordered_map<std::string, std::string> _waitingSheets;  // plist -> the image it waits for
    std::unordered_set<std::string> _reportedMissing;
};

}  // namespace rv
