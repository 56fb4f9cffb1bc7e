#include "engine/render/TextureCache.h"

#include <SDL_thread.h>

#include <future>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace rv {

TextureCache* TextureCache::current() {
    Director* director = Director::getInstance();
    if (!director->getTextureCache()) {
        // Never destroyed: textures may be released from static destructors of caches holding them.
        static TextureCache* processCache = new TextureCache();
        director->setTextureCache(processCache);
    }
    return director->getTextureCache();
}

TextureCache::~TextureCache() = default;

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* t = getTextureForKey(name)) return t;
    if (_failed.count(name)) return nullptr;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(name);
    if (path.empty()) {
        // FileUtils has logged the missing name already.
        _failed.insert(name);
        return nullptr;
    }
    if (Texture2D* t = getTextureForKey(path)) {
        addTexture(t, name);
        return t;
    }
    return store(Texture2D::createWithImageData(fu->getDataFromFile(path), name), name, path);
}

Texture2D* TextureCache::store(Texture2D* t, const std::string& name, const std::string& path) {
    if (!t) {
        _failed.insert(name);
        return nullptr;
    }
    t->setPath(path);
    addTexture(t, name);
    addTexture(t, path);
    return t;
}

void TextureCache::preloadImages(const std::vector<std::string>& names) {
    struct Job {
        std::string name, path;
        std::vector<uint8_t> bytes;
        std::future<Texture2D::Decoded> decoded;
    };
    FileUtils* fu = FileUtils::getInstance();
    std::vector<Job> jobs;
    for (const std::string& name : names) {
        if (getTextureForKey(name) || _failed.count(name)) continue;
        bool queued = false;
        for (const Job& j : jobs) queued = queued || j.name == name;
        if (queued) continue;
        std::string path = fu->fullPathForFilename(name);
        if (path.empty()) {
            _failed.insert(name);
            continue;
        }
        if (Texture2D* t = getTextureForKey(path)) {
            addTexture(t, name);
            continue;
        }
        jobs.push_back(Job{name, path, fu->getDataFromFile(path), {}});
    }
    Texture2D::prepareDecoders();
    const std::launch policy = s_decodeWorkers > 1 ? std::launch::async : std::launch::deferred;
    for (Job& j : jobs)
        j.decoded = std::async(policy, [&bytes = j.bytes] {
            Texture2D::Decoded d = Texture2D::decode(bytes);
            // A failed decode leaves its error text in SDL's storage for this thread, which SDL
            // frees only for threads it started itself.
            SDL_TLSCleanup();
            return d;
        });
    // Textures are reference-counted engine objects: they are made here, on the calling thread.
    for (Job& j : jobs) {
        Texture2D::Decoded d = j.decoded.get();
        Texture2D* t = nullptr;
        if (d.error.empty()) t = Texture2D::createWithPixels(d.width, d.height, std::move(d.rgba));
        else logE("texture", d.error + ": " + j.name);
        store(t, j.name, j.path);
    }
}

Texture2D* TextureCache::addImageData(const std::vector<uint8_t>& bytes, const std::string& key) {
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
    _textures.clear();
    _failed.clear();
}

void TextureCache::removeUnusedTextures() {
    // A texture stored under two keys (name and full path) holds two references from the cache.
    std::unordered_map<const Texture2D*, uint32_t> cacheRefs;
    for (auto& kv : _textures) ++cacheRefs[kv.second.get()];
    for (auto it = _textures.begin(); it != _textures.end();) {
        const Texture2D* t = it->second.get();
        if (t->getReferenceCount() <= cacheRefs[t]) {
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rv
