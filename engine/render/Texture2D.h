#pragma once
// An image in memory: RGBA8 pixels, straight (not premultiplied) alpha, rows top to bottom. The
// device copy (an SDL texture) is made lazily by the Renderer the first time the texture is drawn,
// so textures load and measure headless with no renderer at all. Pixels stay in memory so a
// renderer can be recreated and tests can read them back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

struct SDL_Texture;

namespace rv {

class Renderer;

class Texture2D : public Ref {
public:
    // Pixels decoded from an image file's bytes, or why not. Safe to call from any thread once
    // prepareDecoders() has run on the main thread; logs nothing.
    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        std::string error;  // empty on success
    };
    static void prepareDecoders();
    static Decoded decode(const std::vector<uint8_t>& bytes);

    // Autoreleased; null (and one log line) when the bytes are not a decodable image.
    static Texture2D* createWithImageData(const std::vector<uint8_t>& bytes, const std::string& nameForLog);
    // Autoreleased; `rgba` holds width * height * 4 bytes.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    // The magenta and black checker drawn in place of a missing image (shared, never freed).
    static Texture2D* getPlaceholder();

    ~Texture2D() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // Size in points: one pixel is one point at content scale 1.
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    bool hasPremultipliedAlpha() const { return false; }
    bool isPlaceholder() const { return _placeholder; }

    // Replaces the pixels (labels re-render this way); the device copy is refreshed on next draw.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    // Where the texture came from ("" when made from pixels); for logs and the state dump.
    const std::string& getPath() const { return _path; }
    void setPath(std::string path) { _path = std::move(path); }

private:
    friend class Renderer;
    Texture2D() = default;

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    std::string _path;
    bool _placeholder = false;

    // Owned by `_device`: created, refreshed and destroyed only through the Renderer.
    SDL_Texture* _deviceTexture = nullptr;
    Renderer* _device = nullptr;
    bool _dirty = true;
};

}  // namespace rv
