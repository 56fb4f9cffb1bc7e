#pragma once
// An image: RGBA8 pixels, straight (not premultiplied) alpha, rows top to bottom, and the device
// copy (an SDL texture) the renderer's DeviceTextures makes the first time the texture is drawn.
//
// A decoded image keeps only its stored rectangle: the box outside which every alpha is 0, grown
// by one pixel on each side where the image has one. The rest is transparent and needs no bytes;
// sizes, frames and texture coordinates still speak of the whole image, and the Renderer maps
// them into the stored box. The clear ring around the content is what filtering at the content's
// edge reads, so everything drawn is what the whole image would draw.
//
// One copy of each image stays in memory. A texture read from a file knows its size from the
// file's header and decodes its pixels only when they are needed (drawn, or decoded ahead by the
// texture cache); once the device holds them the pixels are freed, and whatever needs them again
// (a new renderer after a lost context, an evicted texture drawn again) decodes the file again.
// Textures made from pixels (labels, tests) keep their pixels: there is no file to go back to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelBuffer.h"

struct SDL_Texture;

namespace rv {

class DecodeBatch;
class DeviceTextures;

class Texture2D : public Ref {
public:
    static constexpr int kMaxSide = ImageDecoder::kMaxSide;

    // Pixels decoded from an image file's bytes, or why not. Safe to call from any thread once
    // prepareDecoders() has run on the main thread; logs nothing.
    struct Decoded {
        int width = 0;
        int height = 0;
        PixelBuffer pixels;  // the stored rectangle's, storedW * storedH * 4 bytes
        int storedX = 0, storedY = 0, storedW = 0, storedH = 0;
        std::string error;  // empty on success
        // What the pixels hold, found while decoding: every alpha 255, and the smallest
        // rectangle (pixels, top left origin, end exclusive) outside which every alpha is 0.
        bool opaque = false;
        int contentX0 = 0, contentY0 = 0, contentX1 = 0, contentY1 = 0;
        // kCells x kCells cells over the image, rows from the top: 1 where some alpha is not 0.
        std::vector<uint8_t> cells;
    };
    static constexpr int kCells = 16;
    static void prepareDecoders();
    static Decoded decode(const uint8_t* bytes, size_t count);
    static Decoded decode(const std::vector<uint8_t>& bytes) { return decode(bytes.data(), bytes.size()); }
    // Reads and decodes the file at `path` (a full path).
    static Decoded decodeFile(const std::string& path);
    // What decode() makes of the decoder's image: its content measured, its stored rectangle kept.
    static Decoded fromImage(ImageDecoder::Image image);
    // The whole file at `path`, or empty with a reason.
    static PixelBuffer readFile(const std::string& path, std::string* error);

    // Autoreleased; null (and one log line) when the bytes are not a decodable image.
    static Texture2D* createWithImageData(const std::vector<uint8_t>& bytes, const std::string& nameForLog);
    // Autoreleased; the file at `path` (a full path) is decoded when first needed. Null (and one
    // log line) when the file cannot be read or its header is refused.
    static Texture2D* createWithFile(const std::string& path, const std::string& nameForLog);
    // Autoreleased; `rgba` holds width * height * 4 bytes.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    // The magenta and black checker drawn in place of a missing image (shared, never freed).
    static Texture2D* getPlaceholder();

    ~Texture2D() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // Size in points: one pixel is one point at content scale 1.
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    bool hasPremultipliedAlpha() const { return false; }
    // Known once the file has been decoded (false / the whole texture before, and for textures
    // made from pixels): the Renderer then draws opaque images without blending and leaves out
    // the fully transparent margins.
    bool isOpaque() const { return _opaque; }
    void getContentRect(int* x0, int* y0, int* x1, int* y1) const {
        *x0 = _contentX0, *y0 = _contentY0, *x1 = _contentX1, *y1 = _contentY1;
    }
    // The cells of Decoded::cells; empty while unknown.
    const std::vector<uint8_t>& getContentCells() const { return _cells; }
    // The part of the image the pixels in memory and the device copy hold (pixels, top left
    // origin); the whole image until a file is decoded, and always for textures made from pixels.
    void getStoredRect(int* x, int* y, int* w, int* h) const {
        *x = _storedX, *y = _storedY, *w = _storedW, *h = _storedH;
    }
    bool isPlaceholder() const { return _placeholder; }

    // The pixels of the stored rectangle, rows of its width, decoding the file first when they are
    // not in memory (empty when that fails). Prefer reading the frame back from the renderer:
    // this may cost a decode.
    const PixelBuffer& getPixels();
    // True when the pixels or the device copy are here, or a decode ahead is under way.
    bool isResident() const { return !_pixels.empty() || _deviceTexture || _pending; }
    bool hasPixelsInMemory() const { return !_pixels.empty(); }
    bool isFileBacked() const { return _fileBacked; }
    // True once decoding the file has failed; the texture then draws the placeholder.
    bool hasFailed() const { return _failed; }

    // Replaces the pixels (labels re-render this way); the device copy is refreshed on next draw.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    // Where the texture came from ("" when made from pixels); for logs and the state dump.
    const std::string& getPath() const { return _path; }
    void setPath(std::string path) { _path = std::move(path); }

    // The texture cache decodes files ahead, in batches: the pixels come from entry `index` of
    // `batch` when first needed.
    void setPendingDecode(std::shared_ptr<DecodeBatch> batch, size_t index);
    // Pixels of this texture's file decoded elsewhere (a decode in slices), unless it has some
    // already; a failure is logged once and the texture then draws the placeholder.
    void takeDecoded(Decoded decoded);
    // Frees the pixels and the device copy of a file-backed texture; the next need decodes again.
    void evict();

private:
    friend class DeviceTextures;
    Texture2D() = default;
    // Makes the pixels or the device copy available: takes a pending decode or decodes the file.
    // False (logged once) when the file no longer decodes.
    bool ensureLoaded();
    void adopt(Decoded decoded);
    // Adopts a decode of the file, or logs why there is none and fails; false then.
    bool accept(Decoded decoded);

    int _width = 0;
    int _height = 0;
    PixelBuffer _pixels;
    std::string _path;
    bool _placeholder = false;
    bool _fileBacked = false;
    bool _failed = false;
    std::shared_ptr<DecodeBatch> _pending;
    size_t _pendingIndex = 0;

    // Owned by `_device`: created, refreshed and given up only through it.
    SDL_Texture* _deviceTexture = nullptr;
    DeviceTextures* _device = nullptr;
    bool _dirty = true;
    bool _opaque = false;
    int _contentX0 = 0, _contentY0 = 0, _contentX1 = 0, _contentY1 = 0;
    int _storedX = 0, _storedY = 0, _storedW = 0, _storedH = 0;
    std::vector<uint8_t> _cells;
};

}  // namespace rv
