#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/DecodeBatch.h"
#include "engine/render/DeviceTextures.h"

namespace rv {
namespace {
constexpr const char* TAG = "texture";

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t bigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// JPEG: the frame header (SOF0..SOF15 but DHT, JPG and DAC) holds the size; markers before it are
// skipped by their lengths.
bool jpegSize(const uint8_t* b, size_t n, uint32_t* w, uint32_t* h) {
    size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return false;
        uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        uint32_t len = bigEndian16(b + i + 2);
        if (len < 2) return false;
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (i + 9 > n) return false;
            *h = bigEndian16(b + i + 5);
            *w = bigEndian16(b + i + 7);
            return true;
        }
        i += 2 + len;
    }
    return false;
}

std::vector<uint8_t> readWholeFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        *error = "cannot open image file";
        return {};
    }
    std::streamoff size = in.tellg();
    if (size <= 0 || size > std::streamoff(INT32_MAX)) {
        *error = "empty or oversized image file";
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        *error = "cannot read image file";
        return {};
    }
    return bytes;
}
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
    std::vector<uint8_t> kept(rowBytes * size_t(d.storedH));
    const uint8_t* src = d.pixels.data() + size_t(y0) * fullRow + size_t(x0) * 4;
    for (int y = 0; y < d.storedH; ++y) std::memcpy(&kept[size_t(y) * rowBytes], src + size_t(y) * fullRow, rowBytes);
    d.pixels = PixelBuffer(std::move(kept));
}

// The error for an image beyond kMaxSide on a side.
std::string tooLarge(uint32_t w, uint32_t h) {
    const std::string limit = std::to_string(Texture2D::kMaxSide);
    return "image of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " + limit + " x " + limit +
           "; refused";
}
}  // namespace

// --- PixelBuffer ----------------------------------------------------------------------------

PixelBuffer::PixelBuffer(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)), _size(_bytes.size()) {}

PixelBuffer PixelBuffer::adoptSurface(SDL_Surface* surface) {
    PixelBuffer p;
    p._surface = surface;
    p._size = surface ? size_t(surface->w) * size_t(surface->h) * 4 : 0;
    return p;
}

PixelBuffer::PixelBuffer(PixelBuffer&& o) noexcept
    : _bytes(std::move(o._bytes)), _surface(o._surface), _size(o._size) {
    o._surface = nullptr;
    o._size = 0;
    o._bytes.clear();
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& o) noexcept {
    if (this != &o) {
        if (_surface) SDL_FreeSurface(_surface);
        _bytes = std::move(o._bytes);
        _surface = o._surface;
        _size = o._size;
        o._surface = nullptr;
        o._size = 0;
        o._bytes.clear();
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    if (_surface) SDL_FreeSurface(_surface);
}

const uint8_t* PixelBuffer::data() const {
    if (_surface) return static_cast<const uint8_t*>(_surface->pixels);
    return _bytes.empty() ? nullptr : _bytes.data();
}

// --- decoding -------------------------------------------------------------------------------

void Texture2D::prepareDecoders() {
    // The image library loads its format back ends on first use; that must not race.
    static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)ready;
}

bool Texture2D::readHeaderSize(const uint8_t* b, size_t n, int* width, int* height, std::string* error) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint32_t w = 0, h = 0;
    if (n >= 8 && std::memcmp(b, kPng, 8) == 0) {
        if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) {
            *error = "PNG without a header chunk";
            return false;
        }
        w = bigEndian32(b + 16);
        h = bigEndian32(b + 20);
    } else if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        if (!jpegSize(b, n, &w, &h)) {
            // The frame header lies beyond what was read (a long metadata block): the size is
            // checked once decoded.
            *width = *height = 0;
            return true;
        }
    } else {
        *width = *height = 0;
        return true;
    }
    if (w == 0 || h == 0) {
        *error = "image of zero size";
        return false;
    }
    if (w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) {
        *error = tooLarge(w, h);
        return false;
    }
    *width = int(w);
    *height = int(h);
    return true;
}

Texture2D::Decoded Texture2D::decode(const std::vector<uint8_t>& bytes) {
    Decoded out;
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
        out.error = "empty or oversized image data";
        return out;
    }
    int hw = 0, hh = 0;
    if (!readHeaderSize(bytes.data(), bytes.size(), &hw, &hh, &out.error)) return out;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        out.error = std::string("cannot decode image: ") + IMG_GetError();
        return out;
    }
    if (decoded->w > kMaxSide || decoded->h > kMaxSide) {
        out.error = tooLarge(uint32_t(decoded->w), uint32_t(decoded->h));
        SDL_FreeSurface(decoded);
        return out;
    }
    // Straight into the buffer the device copy is made from: an RGBA decode is kept as it is,
    // anything else (palette, RGB, grey) is converted once.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32 || decoded->pitch != decoded->w * 4) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
    }
    if (!rgba) {
        out.error = std::string("cannot convert image: ") + SDL_GetError();
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels = PixelBuffer::adoptSurface(rgba);
    measureContent(out);
    keepStoredRect(out);
    return out;
}

Texture2D::Decoded Texture2D::decodeFile(const std::string& path) {
    Decoded out;
    std::vector<uint8_t> bytes = readWholeFile(path, &out.error);
    if (!out.error.empty()) return out;
    return decode(bytes);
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
    else readHeaderSize(header.data(), n, &w, &h, &error);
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
    if (d.error.empty() && (d.width != _width || d.height != _height)) d.error = "image changed size on disk";
    if (!d.error.empty()) {
        logE(TAG, d.error + ": " + _path + "; drawn as the placeholder");
        _failed = true;
        return false;
    }
    adopt(std::move(d));
    return true;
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
