/*
 * Uploads textures to the renderer on demand and retires their copies. The state sits on the
 * texture itself: its owner, its copy and a dirty flag, while _uploaded lists the textures to
 * detach at the end. prepare and release both retire copies through giveUp, which destroys them or
 * queues them for collect.
 */
#include "engine/render/DeviceTextures.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace rv {

DeviceTextures::~DeviceTextures() {
    for (Texture2D* t : _uploaded) {
        SDL_DestroyTexture(t->_deviceTexture);
        t->_deviceTexture = nullptr;
        t->_device = nullptr;
        t->_dirty = true;
    }
    collect();
}

SDL_Texture* DeviceTextures::copyOf(const Texture2D* t) { return t->_deviceTexture; }

bool DeviceTextures::prepare(Texture2D* t) {
    // A texture has one owner at a time; the old owner's release clears the copy and marks it
    // dirty, so the upload below runs.
    if (t->_device && t->_device != this) t->_device->release(t);
    if (t->_deviceTexture && !t->_dirty) return true;
    if (t->getPixelsWide() <= 0 || t->getPixelsHigh() <= 0) return false;
    if (!t->ensureLoaded()) return false;
    // The device holds the stored rectangle only; the batcher maps texture coordinates into it.
    int sx, sy, sw, sh;
    t->getStoredRect(&sx, &sy, &sw, &sh);
    if (sw <= 0 || sh <= 0) return false;
    if (t->_deviceTexture) {
        int w = 0, h = 0;
        SDL_QueryTexture(t->_deviceTexture, nullptr, nullptr, &w, &h);
        if (w != sw || h != sh) {
            giveUp(t->_deviceTexture);
            t->_deviceTexture = nullptr;
        }
    }
    if (!t->_deviceTexture) {
        t->_deviceTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sw, sh);
        if (!t->_deviceTexture) {
            logE("render", "cannot create a device texture for " + t->getPath() + ": " + SDL_GetError());
            return false;
        }
        // After a size change _device is still set and the texture already listed, so it is not
        // added twice.
        if (!t->_device) _uploaded.push_back(t);
        t->_device = this;
    }
    // The pitch is four bytes per RGBA pixel: a stored width of 100 gives rows of 400 bytes.
    SDL_UpdateTexture(t->_deviceTexture, nullptr, t->_pixels.data(), sw * 4);
    t->_dirty = false;
    // The device holds its own copy now; a file-backed texture can always be decoded again.
    if (t->isFileBacked()) t->_pixels = PixelBuffer();
    ++_uploads;
    return true;
}

void DeviceTextures::giveUp(SDL_Texture* copy) {
    if (_holding) {
        _released.push_back(copy);
        return;
    }
    SDL_DestroyTexture(copy);
    ++_destroyed;
}

void DeviceTextures::release(Texture2D* t) {
    if (t->_deviceTexture) giveUp(t->_deviceTexture);
    t->_deviceTexture = nullptr;
    t->_device = nullptr;
    t->_dirty = true;
    auto it = std::find(_uploaded.begin(), _uploaded.end(), t);
    // The last entry fills the gap, so the list keeps no order; a texture never uploaded is simply
    // not found.
    if (it != _uploaded.end()) {
        *it = _uploaded.back();
        _uploaded.pop_back();
    }
}

void DeviceTextures::collect() {
    for (SDL_Texture* t : _released) SDL_DestroyTexture(t);
    _destroyed += _released.size();
    _released.clear();
    _holding = false;
}

}  // namespace rv
