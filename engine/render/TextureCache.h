#pragma once
// Images by file name. The Director owns the one cache the game reaches through
// Director::getInstance()->getTextureCache(); tests may make their own.
//
// A name is resolved through FileUtils' search paths. The cache retains every texture it hands out
// until removeAllTextures() / removeUnusedTextures(); callers that keep one past that retain it.
// A name that cannot be found or decoded yields null, logged once per name.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"

namespace rv {

class Texture2D;

class TextureCache {
public:
    // The cache the Director hands out; when none is installed yet, the engine's own process-wide
    // cache is installed into the Director and returned, so it is never null.
    static TextureCache* current();

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for an image file name or path; null when missing or undecodable.
    Texture2D* addImage(const std::string& name);
    // addImage for many names at once: the files are read here, decoded side by side on worker
    // threads (decoding is most of a launch), then stored in the order given. Names already
    // cached are skipped; failures are logged as addImage logs them.
    void preloadImages(const std::vector<std::string>& names);
    // Worker threads for preloadImages: 1 decodes inline on the calling thread (a browser build
    // without threads); more decodes every image on its own thread, the default.
    static void setDecodeWorkers(int workers) { s_decodeWorkers = workers; }
    // Decodes `bytes` (a whole PNG, TIFF, ... file) and stores it under `key`; null if undecodable.
    Texture2D* addImageData(const std::vector<uint8_t>& bytes, const std::string& key);
    // Stores an existing texture under `key` (retained).
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeAllTextures();
    // Drops the textures nothing else retains.
    void removeUnusedTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    Texture2D* store(Texture2D* texture, const std::string& name, const std::string& path);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_set<std::string> _failed;
    static inline int s_decodeWorkers = 2;
};

}  // namespace rv
