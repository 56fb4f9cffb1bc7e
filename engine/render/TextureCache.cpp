/*
 * Maps image names and full paths to shared Texture2D objects and decides when their pixels are
 * decoded and freed. Names go through addImage(), and use() notes which owner draws which
 * textures. From there, decodeAhead() hands the files to a batch, or the _sliced queue feeds
 * decodeSlice() one piece at a time. releaseImages() undoes this by evicting what no other owner
 * lists, while the texture objects stay in the map. Nothing here takes a lock, so calls on one
 * cache must not overlap.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>

#include "engine/files/FileUtils.h"
#include "engine/render/DecodeBatch.h"
#include "engine/render/Texture2D.h"

namespace rv {

namespace {
TextureCache*& currentSlot() {
    static TextureCache* current = nullptr;
    return current;
}
}  // namespace

TextureCache* TextureCache::current() {
    if (TextureCache* c = currentSlot()) return c;
    // Never destroyed: textures may be released from static destructors of caches holding them.
    static TextureCache* processCache = new TextureCache();
    return processCache;
}

// The destructor does not reset the slot, so a cache made current has to be replaced here before
// it is destroyed.
void TextureCache::setCurrent(TextureCache* cache) { currentSlot() = cache; }

TextureCache::~TextureCache() = default;

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* t = getTextureForKey(name)) return t;
    // A failed name stays failed until removeAllTextures() clears the set or a texture is stored
    // under that name.
    if (_failed.count(name)) return nullptr;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(name);
    if (path.empty()) {
        // FileUtils has logged the missing name already. One still on its way is asked for again
        // once it has arrived.
        if (!fu->isArriving(name)) _failed.insert(name);
        return nullptr;
    }
    // Two names that resolve to one path share one texture; the new name becomes another key for
    // it, so its next lookup stops at the first line.
    if (Texture2D* t = getTextureForKey(path)) {
        addTexture(t, name);
        return t;
    }
    return store(Texture2D::createWithFile(path, name), name, path);
}

Texture2D* TextureCache::store(Texture2D* t, const std::string& name, const std::string& path) {
    if (!t) {
        // Only the name is marked, so another name for the same file still gets its own attempt.
        _failed.insert(name);
        return nullptr;
    }
    t->setPath(path);
    addTexture(t, name);
    addTexture(t, path);
    return t;
}

int TextureCache::getDecodeWorkers() const { return _workers < 1 ? DecodeBatch::defaultWorkerCount() : _workers; }

void TextureCache::decodeAhead(const std::vector<Texture2D*>& textures) {
    auto batch = std::make_shared<DecodeBatch>(getDecodeWorkers());
    std::vector<std::pair<Texture2D*, size_t>> queued;
    for (Texture2D* t : textures) {
        if (!t || t->isResident() || !t->isFileBacked() || t->hasFailed()) continue;
        bool again = false;
        // isResident() cannot catch a repeat within this list, because setPendingDecode() runs
        // only after the loop; without this check the file would be added to the batch twice.
        for (auto& q : queued) again = again || q.first == t;
        if (!again) queued.emplace_back(t, batch->add(t->getPath()));
    }
    if (queued.empty()) return;
    for (auto& [t, index] : queued) t->setPendingDecode(batch, index);
    batch->start();
    // The list holds weak references, so it keeps no finished batch and its pixels alive; entries
    // whose batch is gone are dropped here.
    _batches.erase(std::remove_if(_batches.begin(), _batches.end(), [](auto& b) { return b.expired(); }),
                   _batches.end());
    _batches.push_back(batch);
    // Decoded inline (one worker): the pixels move into their textures now.
    if (batch->isDone()) {
        for (auto& q : queued) q.first->getPixels();
    }
}

void TextureCache::waitForDecodes() {
    for (auto& weak : _batches)
        if (auto batch = weak.lock()) batch->wait();
    _batches.clear();
}

// The returned list repeats a texture if names do, but the owner's list holds it once. Each owner
// entry retains its texture.
std::vector<Texture2D*> TextureCache::use(const void* owner, const std::vector<std::string>& names) {
    std::vector<RefPtr<Texture2D>>& used = _users[owner];
    std::vector<Texture2D*> textures;
    for (const std::string& name : names) {
        Texture2D* t = addImage(name);
        if (!t) continue;
        textures.push_back(t);
        bool known = false;
        for (auto& u : used) known = known || u.get() == t;
        if (!known) used.emplace_back(t);
    }
    return textures;
}

void TextureCache::useImages(const void* owner, const std::vector<std::string>& names) {
    std::vector<Texture2D*> textures = use(owner, names);
    // Wanted now: an image part-way through its slices is finished at once, the others join the
    // batch.
    for (auto it = _sliced.begin(); it != _sliced.end();) {
        if (std::find(textures.begin(), textures.end(), it->texture.get()) == textures.end()) {
            ++it;
            continue;
        }
        // Once taken, the texture is either resident or failed, so decodeAhead() below skips it.
        // An entry not yet begun is simply removed and decoded in the batch.
        if (it->decode) it->texture->takeDecoded(Texture2D::fromImage(it->decode->finish()));
        it = _sliced.erase(it);
    }
    decodeAhead(textures);
}

void TextureCache::useImagesInSlices(const void* owner, const std::vector<std::string>& names) {
    for (Texture2D* t : use(owner, names)) {
        bool queued = false;
        for (const Sliced& s : _sliced) queued = queued || s.texture.get() == t;
        if (!queued && !t->isResident() && t->isFileBacked() && !t->hasFailed()) _sliced.push_back({t, nullptr});
    }
}

// Each pass does one piece of work: read the file, step through kSlicePixels, or finish and
// measure. A 512 x 512 image has 262144 pixels, eight steps' worth at 32768. Time is checked only
// between passes, so a call can overrun by one piece.
bool TextureCache::decodeSlice(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(seconds));
    bool worked = false;
    do {
        if (_sliced.empty()) return false;
        Sliced& s = _sliced.front();
        // Decoded whole meanwhile (drawn), or given up.
        if (s.texture->isResident() || s.texture->hasFailed()) {
            _sliced.pop_front();
            // In a do-while, continue jumps to the time test, so dropped entries also count
            // against the budget.
            continue;
        }
        if (s.decode && s.decode->isDone()) {
            // Measuring what the pixels hold reads the whole image once: a slice of its own.
            if (worked) break;
            s.texture->takeDecoded(Texture2D::fromImage(s.decode->finish()));
            _sliced.pop_front();
        } else if (!s.decode) {
            Texture2D::prepareDecoders();
            std::string error;
            PixelBuffer file = Texture2D::readFile(s.texture->getPath(), &error);
            if (!error.empty()) {
                // A read error travels as a failed decode, so takeDecoded() logs it and marks the
                // texture failed, which keeps it from being queued again.
                Texture2D::Decoded failed;
                failed.error = std::move(error);
                s.texture->takeDecoded(std::move(failed));
                _sliced.pop_front();
                continue;
            }
            s.decode = std::make_unique<SlicedImageDecode>(std::move(file));
        } else {
            s.decode->step(kSlicePixels);
        }
        worked = true;
    } while (Clock::now() < until);
    return !_sliced.empty();
}

void TextureCache::releaseImages(const void* owner) {
    auto it = _users.find(owner);
    if (it == _users.end()) return;
    // The owner's list is moved out and erased first, so the scan below sees only other owners,
    // and the references in it keep the textures alive meanwhile. If A uses x and y and B uses y,
    // releasing A evicts x alone.
    std::vector<RefPtr<Texture2D>> released = std::move(it->second);
    _users.erase(it);
    for (auto& t : released) {
        bool stillUsed = false;
        for (auto& [other, list] : _users)
            for (auto& u : list) stillUsed = stillUsed || u == t;
        if (!stillUsed) {
            t->evict();
            // Left in the queue, the evicted texture would no longer be resident and decodeSlice()
            // would decode it again.
            _sliced.erase(std::remove_if(_sliced.begin(), _sliced.end(), [&](const Sliced& s) { return s.texture == t; }),
                          _sliced.end());
        }
    }
}

bool TextureCache::isImageResident(const std::string& name) const {
    Texture2D* t = getTextureForKey(name);
    if (!t) t = getTextureForKey(FileUtils::getInstance()->fullPathForFilename(name));
    return t && t->isResident();
}

Texture2D* TextureCache::addImageData(const std::vector<uint8_t>& bytes, const std::string& key) {
    // An existing key wins and the bytes are not looked at. A failed decode is not remembered, so
    // the next call tries again.
    if (Texture2D* t = getTextureForKey(key)) return t;
    Texture2D* t = Texture2D::createWithImageData(bytes, key);
    if (t) addTexture(t, key);
    return t;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture) _textures[key] = RefPtr<Texture2D>(texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    _sliced.clear();
    _users.clear();
    _textures.clear();
    _failed.clear();
}

void TextureCache::removeUnusedTextures() {
    // A texture stored under two keys (name and full path) holds two references from the cache.
    std::unordered_map<const Texture2D*, uint32_t> cacheRefs;
    for (auto& kv : _textures) ++cacheRefs[kv.second.get()];
    for (auto& kv : _users)
        for (auto& t : kv.second) ++cacheRefs[t.get()];
    for (auto it = _textures.begin(); it != _textures.end();) {
        const Texture2D* t = it->second.get();
        // The counts are taken once, before anything is erased, hence <= and not ==. A texture
        // held only under two keys starts at 2 against 2; erasing the first key leaves 1 against
        // 2, and the second goes too. One outside reference makes it 3 against 2, and both keys
        // stay.
        if (t->getReferenceCount() <= cacheRefs[t]) {
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rv
