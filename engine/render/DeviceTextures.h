#pragma once
// The device copies of textures: one SDL texture per Texture2D drawn through this renderer, made
// or refreshed when the texture is drawn after its pixels changed, and given up when the texture
// goes (its destructor, an eviction) or the renderer does.
//
// A copy given up while a frame is being drawn is not destroyed at once: the run being batched and
// the frame's calls may still name it. The frame compositor holds such copies from the start of a
// frame (holdReleased) until the frame is shown (collect); a copy given up between frames is
// destroyed at once, so memory goes back when a screen's images are freed, before the next
// screen's are uploaded.
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace rv {

class Texture2D;

class DeviceTextures {
public:
    explicit DeviceTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    // Destroys every copy, given up or not, and detaches the textures (they upload again to the
    // next renderer that draws them).
    ~DeviceTextures();
    DeviceTextures(const DeviceTextures&) = delete;
    DeviceTextures& operator=(const DeviceTextures&) = delete;

    // Makes the device copy of `texture` current, uploading its pixels (and decoding them first)
    // when the copy is missing or stale. False when there is nothing to upload or the device
    // refused it (logged).
    bool prepare(Texture2D* texture);
    // The copy prepare() made; null before, and after the texture gave it up.
    static SDL_Texture* copyOf(const Texture2D* texture);
    // Called by Texture2D when it goes or drops its pixels.
    void release(Texture2D* texture);

    // From now on given-up copies wait for collect().
    void holdReleased() { _holding = true; }
    // Destroys the copies that waited; later ones are destroyed as they are given up.
    void collect();
    // Counts uploads: a frame drawn before the count changed may show other pixels than its quads
    // say, so it cannot be compared with.
    uint64_t uploadCount() const { return _uploads; }
    // Counts the copies destroyed.
    uint64_t destroyedCount() const { return _destroyed; }

private:
    void giveUp(SDL_Texture* copy);

    SDL_Renderer* _renderer;
    std::vector<Texture2D*> _uploaded;
    std::vector<SDL_Texture*> _released;
    bool _holding = false;
    uint64_t _uploads = 0;
    uint64_t _destroyed = 0;
};

}  // namespace rv
