#pragma once
// Images by file name. The game reaches one process-wide cache through current() (the Director
// hands out the same one); tests may make their own and make it current.
//
// A name is resolved through FileUtils' search paths. The cache retains every texture it hands out
// until removeAllTextures() / removeUnusedTextures(); callers that keep one past that retain it.
// A name that cannot be found, or whose header is refused, yields null, logged once per name.
//
// Which images are in memory is the cache's business. A texture handed out knows its size from the
// file's header and decodes when first drawn. Screens say ahead which images they draw
// (useImages): those are decoded side by side on worker threads at once, and freed again
// (pixels and device copy) when no owner uses them any more (releaseImages). The Texture2D
// objects themselves stay, so sprite frames keep resolving by name whatever is resident. A thread
// that must never be held long (the page's, while its cover waits) decodes them in slices
// instead (useImagesInSlices, decodeSlice).
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/SlicedImageDecode.h"

namespace rv {

class DecodeBatch;
class Texture2D;

class TextureCache {
public:
    // The cache made current, else the engine's own process-wide one; never null.
    static TextureCache* current();
    // Makes `cache` (not owned) the current one; null returns to the process-wide cache.
    static void setCurrent(TextureCache* cache);

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for an image file name or path; null when missing or refused. Its pixels are
    // decoded when first needed.
    Texture2D* addImage(const std::string& name);
    // Decodes `bytes` (a whole PNG, TIFF, ... file) and stores it under `key`; null if undecodable.
    Texture2D* addImageData(const std::vector<uint8_t>& bytes, const std::string& key);
    // Stores an existing texture under `key` (retained).
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    // `owner` draws these images: the ones not in memory start decoding in one batch on the
    // decode workers, and this returns at once (with one worker: once they are decoded). Adds to
    // what `owner` already uses.
    void useImages(const void* owner, const std::vector<std::string>& names);
    // As useImages, but nothing is decoded yet: decodeSlice() decodes the images, in order, a
    // slice at a time. An image a screen asks for (useImages) or draws before its slices are done
    // is decoded whole then, what its slices decoded so far kept.
    void useImagesInSlices(const void* owner, const std::vector<std::string>& names);
    // Decodes slices for about `seconds` (one at least); false once no image is left to slice.
    bool decodeSlice(double seconds);
    // `owner` no longer draws anything: images no other owner uses are freed.
    void releaseImages(const void* owner);
    // True when `name` is in memory or decoding (false for unknown names).
    bool isImageResident(const std::string& name) const;

    // Threads that decode a batch; 1 decodes on the calling thread (builds without threads).
    // Below 1: one per core (the default).
    void setDecodeWorkers(int workers) { _workers = workers; }
    int getDecodeWorkers() const;

    // Blocks until every decode under way has finished (before the process ends, so no worker
    // still runs while statics are destroyed).
    void waitForDecodes();

    void removeAllTextures();
    // Drops the textures nothing else retains.
    void removeUnusedTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    Texture2D* store(Texture2D* texture, const std::string& name, const std::string& path);
    // The textures of `names` (those that exist), recorded as used by `owner`.
    std::vector<Texture2D*> use(const void* owner, const std::vector<std::string>& names);
    // Starts decoding, in one batch, the textures that are neither in memory nor decoding.
    void decodeAhead(const std::vector<Texture2D*>& textures);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_set<std::string> _failed;
    std::unordered_map<const void*, std::vector<RefPtr<Texture2D>>> _users;
    std::vector<std::weak_ptr<DecodeBatch>> _batches;
    // The pixels a slice's step decodes: a fraction of a millisecond on a desktop, a few on a
    // slow phone's browser.
    static constexpr size_t kSlicePixels = 32 * 1024;
    struct Sliced {
        RefPtr<Texture2D> texture;
        std::unique_ptr<SlicedImageDecode> decode;  // once begun
    };
    std::deque<Sliced> _sliced;
    int _workers = 0;
};

}  // namespace rv
