#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/files/WholeFile.h"
#include "engine/render/DecodeBatch.h"
#include "engine/render/DeviceTextures.h"

namespace rv {
namespace {
constexpr const char* TAG = "texture";

}  // namespace

// The whole file, in a block that is not cleared before it is read into.
PixelBuffer Texture2D::readFile(const std::string& path, std::string* error) {
    PixelBuffer bytes;
    const auto allocate = [&bytes](size_t size) {
        bytes = PixelBuffer::allocate(size);
        return bytes.block();
    };
    size_t size = 0;
    switch (rv::readWholeFile(path, INT32_MAX, allocate, &size)) {
        case WholeFileStatus::Ok:
            return bytes;
        case WholeFileStatus::CannotOpen:
            *error = "cannot open image file";
            break;
        case WholeFileStatus::Empty:
        case WholeFileStatus::TooLarge:
            *error = "empty or oversized image file";
            break;
        case WholeFileStatus::CannotRead:
            *error = "cannot read image file";
            break;
    }
    return {};
}

namespace {

void measureContent(Texture2D::Decoded& d) {
    // One word per pixel (the alpha byte's place in it depends on the byte order); the two
    // reductions per row vectorise, and the edge scans stop at the first visible pixel.
    constexpr int kAlpha = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 0 : 24;
    const uint8_t* px = d.pixels.data();
    bool opaque = true;
    int x0 = d.width, y0 = d.height, x1 = 0, y1 = 0;
    std::vector<uint32_t> row(size_t(d.width));
    constexpr int N = Texture2D::kCells;
    d.cells.assign(size_t(N * N), 0);
    const int cellW = (d.width + N - 1) / N, cellH = (d.height + N - 1) / N;
    for (int y = 0; y < d.height; ++y) {
        std::memcpy(row.data(), px + size_t(y) * size_t(d.width) * 4, size_t(d.width) * 4);
        uint32_t all = 0xFFFFFFFFu, any = 0;
        for (uint32_t p : row) {
            all &= p;
            any |= p;
        }
        if (((all >> kAlpha) & 0xFF) != 0xFF) opaque = false;
        if (((any >> kAlpha) & 0xFF) == 0) continue;
        int first = 0, last = d.width - 1;
        while (((row[size_t(first)] >> kAlpha) & 0xFF) == 0) ++first;
        while (((row[size_t(last)] >> kAlpha) & 0xFF) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        if (y0 > y) y0 = y;
        y1 = y + 1;
        uint8_t* cellRow = &d.cells[size_t(y / cellH) * N];
        for (int c = first / cellW; c <= last / cellW; ++c) {
            if (cellRow[c]) continue;
            const int end = std::min(d.width, (c + 1) * cellW);
            for (int x = std::max(first, c * cellW); x < end && !cellRow[c]; ++x)
                cellRow[c] = ((row[size_t(x)] >> kAlpha) & 0xFF) != 0;
        }
    }
    if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
    d.opaque = opaque;
    d.contentX0 = x0, d.contentY0 = y0, d.contentX1 = x1, d.contentY1 = y1;
}

// Keeps only the stored rectangle of a decoded image: its content box and the clear ring around
// it (where the image has one), which linear filtering reads at the content's edge. Nothing
// visible at all keeps one clear pixel, so the device still has a texture to sample.
//
// Only when that saves a quarter of the image and 128 KiB or more: mapping texture coordinates
// into the box moves where the device's filter weights round, which can change a scaled pixel by
// a level, and the sheets' thin margins or a small particle's are not worth that.
void keepStoredRect(Texture2D::Decoded& d) {
    d.storedW = d.width, d.storedH = d.height;
    if (d.width <= 0 || d.height <= 0) return;
    int x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    if (d.contentX1 > d.contentX0 && d.contentY1 > d.contentY0) {
        x0 = std::max(0, d.contentX0 - 1), y0 = std::max(0, d.contentY0 - 1);
        x1 = std::min(d.width, d.contentX1 + 1), y1 = std::min(d.height, d.contentY1 + 1);
    }
    const int64_t wholeBytes = int64_t(d.width) * d.height * 4, keptBytes = int64_t(x1 - x0) * (y1 - y0) * 4;
    if (keptBytes * 4 > wholeBytes * 3 || wholeBytes - keptBytes < 128 * 1024) return;
    d.storedX = x0, d.storedY = y0, d.storedW = x1 - x0, d.storedH = y1 - y0;
    const size_t rowBytes = size_t(d.storedW) * 4, fullRow = size_t(d.width) * 4;
    if (uint8_t* px = d.pixels.block()) {
        // In place: each kept row moves to an address at or before its own, so rows taken in
        // order never overwrite one still to come.
        const uint8_t* src = px + size_t(y0) * fullRow + size_t(x0) * 4;
        for (int y = 0; y < d.storedH; ++y) std::memmove(px + size_t(y) * rowBytes, src + size_t(y) * fullRow, rowBytes);
        d.pixels.shrink(rowBytes * size_t(d.storedH));
        return;
    }
    PixelBuffer kept = PixelBuffer::allocate(rowBytes * size_t(d.storedH));
    if (kept.empty()) {
        d.storedX = d.storedY = 0, d.storedW = d.width, d.storedH = d.height;
        return;
    }
    const uint8_t* src = d.pixels.data() + size_t(y0) * fullRow + size_t(x0) * 4;
    for (int y = 0; y < d.storedH; ++y) std::memcpy(kept.block() + size_t(y) * rowBytes, src + size_t(y) * fullRow, rowBytes);
    d.pixels = std::move(kept);
}

}  // namespace

// --- decoding -------------------------------------------------------------------------------

void Texture2D::prepareDecoders() { ImageDecoder::prepare(); }

Texture2D::Decoded Texture2D::decode(const uint8_t* bytes, size_t count) {
    return fromImage(ImageDecoder::decode(bytes, count));
}

Texture2D::Decoded Texture2D::fromImage(ImageDecoder::Image image) {
    Decoded out;
    if (!image.error.empty()) {
        out.error = std::move(image.error);
        return out;
    }
    out.width = image.width;
    out.height = image.height;
    out.pixels = std::move(image.pixels);
    measureContent(out);
    keepStoredRect(out);
    return out;
}

Texture2D::Decoded Texture2D::decodeFile(const std::string& path) {
    Decoded out;
    PixelBuffer bytes = readFile(path, &out.error);
    if (!out.error.empty()) return out;
    return decode(bytes.data(), bytes.size());
}

// --- construction ---------------------------------------------------------------------------

Texture2D* Texture2D::createWithImageData(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
    prepareDecoders();
    Decoded d = decode(bytes);
    if (!d.error.empty()) {
        logE(TAG, d.error + ": " + nameForLog);
        return nullptr;
    }
    auto* t = new Texture2D();
    t->adopt(std::move(d));
    t->_path = nameForLog;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithFile(const std::string& path, const std::string& nameForLog) {
    // The header is all that is read now: enough for the size every frame and sprite needs.
    std::vector<uint8_t> header(64 * 1024);
    size_t n = 0;
    bool whole = false;  // the file ended within what was read
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        n = std::fread(header.data(), 1, header.size(), f);
        whole = n < header.size() && !std::ferror(f);
        std::fclose(f);
    } else {
        logE(TAG, "cannot open image file: " + nameForLog);
        return nullptr;
    }
    int w = 0, h = 0;
    std::string error;
    if (n == 0) error = "empty image file";
    else ImageDecoder::headerSize(header.data(), n, &w, &h, &error);
    if (!error.empty()) {
        logE(TAG, error + ": " + nameForLog);
        return nullptr;
    }
    const bool decodeNow = w == 0 || h == 0;
    Decoded d;
    if (decodeNow) {
        // A format whose header is not read here: decode it now to learn its size, from the bytes
        // in hand when they are the whole file.
        prepareDecoders();
        header.resize(n);
        d = whole ? decode(header) : decodeFile(path);
        if (!d.error.empty()) {
            logE(TAG, d.error + ": " + nameForLog);
            return nullptr;
        }
    }
    auto* t = new Texture2D();
    if (decodeNow) {
        t->adopt(std::move(d));
    } else {
        t->_width = w;
        t->_height = h;
        t->_contentX1 = t->_storedW = w;
        t->_contentY1 = t->_storedH = h;
    }
    t->_path = path;
    t->_fileBacked = true;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto* t = new Texture2D();
    t->setPixels(width, height, std::move(rgba));
    t->autorelease();
    return t;
}

Texture2D* Texture2D::getPlaceholder() {
    static Texture2D* placeholder = [] {
        constexpr int N = 32;
        std::vector<uint8_t> px(N * N * 4);
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
                uint8_t* p = &px[size_t(y * N + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        auto* t = new Texture2D();
        t->setPixels(N, N, std::move(px));
        t->_placeholder = true;
        t->_path = "<placeholder>";
        return t;  // one reference kept for the life of the process
    }();
    return placeholder;
}

Texture2D::~Texture2D() {
    if (_device) _device->release(this);
}

// --- pixels ---------------------------------------------------------------------------------

void Texture2D::adopt(Decoded d) {
    _width = d.width;
    _height = d.height;
    _opaque = d.opaque;
    _contentX0 = d.contentX0, _contentY0 = d.contentY0, _contentX1 = d.contentX1, _contentY1 = d.contentY1;
    _storedX = d.storedX, _storedY = d.storedY, _storedW = d.storedW, _storedH = d.storedH;
    _cells = std::move(d.cells);
    _pixels = std::move(d.pixels);
    _dirty = true;
}

void Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        logE(TAG, "pixel buffer does not match its size; texture left empty");
        width = height = 0;
        rgba.clear();
    }
    _width = width;
    _height = height;
    _opaque = false;
    _contentX0 = _contentY0 = 0, _contentX1 = width, _contentY1 = height;
    _storedX = _storedY = 0, _storedW = width, _storedH = height;
    _cells.clear();
    _pixels = PixelBuffer(std::move(rgba));
    _fileBacked = false;
    _pending.reset();
    _dirty = true;
}

void Texture2D::setPendingDecode(std::shared_ptr<DecodeBatch> batch, size_t index) {
    if (!_fileBacked || _failed || !_pixels.empty() || _deviceTexture) return;
    _pending = std::move(batch);
    _pendingIndex = index;
}

bool Texture2D::ensureLoaded() {
    if (!_pixels.empty() || (_deviceTexture && !_dirty)) return true;
    if (!_fileBacked || _failed) return false;
    Decoded d;
    if (_pending) {
        d = _pending->take(_pendingIndex);
        _pending.reset();
    } else {
        prepareDecoders();
        d = decodeFile(_path);
    }
    return accept(std::move(d));
}

bool Texture2D::accept(Decoded d) {
    if (d.error.empty() && (d.width != _width || d.height != _height)) d.error = "image changed size on disk";
    if (!d.error.empty()) {
        logE(TAG, d.error + ": " + _path + "; drawn as the placeholder");
        _failed = true;
        return false;
    }
    adopt(std::move(d));
    return true;
}

void Texture2D::takeDecoded(Decoded decoded) {
    if (!_fileBacked || _failed || isResident()) return;
    accept(std::move(decoded));
}

const PixelBuffer& Texture2D::getPixels() {
    ensureLoaded();
    return _pixels;
}

void Texture2D::evict() {
    if (!_fileBacked) return;
    if (_device) _device->release(this);
    _pixels = PixelBuffer();
    _pending.reset();
    _dirty = true;
}

}  // namespace rv
