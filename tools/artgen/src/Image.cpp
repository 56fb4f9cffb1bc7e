/*
 * Keeps a picture in a cairo surface and turns it into a file, either a PNG through cairo or the
 * smallest WebP among several candidates. For WebP, the premultiplied words become straight RGBA,
 * a palette is fitted to the source picture, and only then are its blocks moved into the output
 * layout, so the layout has no influence on the colours chosen. Candidates are encoded in memory
 * and one is written at the end. Methods that read or write the pixel bytes directly flush the
 * surface first, since cairo may still have drawing pending.
 */
#include "Image.h"

#include <libimagequant.h>

#include <fstream>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "WebpFile.h"

namespace artgen {
namespace {

// cairo keeps premultiplied ARGB in native-endian words; files and the quantiser want straight RGBA.
void toStraightRgba(uint32_t p, unsigned char out[4]) {
    const unsigned a = p >> 24;
    // Undoes the premultiplication, with a / 2 added so the division rounds to nearest: c = 64 at
    // a = 128 gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by
    // zero, so it yields 0.
    auto un = [a](unsigned c) { return a ? static_cast<unsigned char>((c * 255 + a / 2) / a) : 0; };
    out[0] = un((p >> 16) & 255);
    out[1] = un((p >> 8) & 255);
    out[2] = un(p & 255);
    out[3] = static_cast<unsigned char>(a);
}

}  // namespace

// Cairo clears a new image surface, so the picture starts fully transparent.
Image::Image(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source is left with a null surface, which the destructor skips; its width and height stay
// behind but no longer describe any pixels.
Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), width_(other.width_), height_(other.height_) {}

Image& Image::operator=(Image&& other) noexcept {
    // Without this test, assigning a picture to itself would destroy the surface and then keep the
    // dead pointer.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

// Each call creates a new context, which the caller must release with cairo_destroy.
cairo_t* Image::context() const { return cairo_create(surface_); }

// Smallest rectangle holding every pixel whose alpha is not 0, so even the faintest edge pixel
// counts.
PixelRect Image::opaqueBounds() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            if ((row[x] >> 24) == 0) continue;
            if (x < minX) minX = x;
            if (x > maxX) maxX = x;
            if (y < minY) minY = y;
            // Rows are visited downwards, so the latest hit is the lowest and needs no comparison.
            maxY = y;
        }
    }
    // A fully clear picture gives one pixel at the middle rather than an empty rectangle.
    // Otherwise both ends are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    if (maxX < 0) return {width_ / 2, height_ / 2, 1, 1};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Copies premultiplied words as they are, replacing the target instead of blending, so clear
// source pixels erase what was there. Nothing is clipped: the caller must keep the block inside
// both pictures.
void Image::blit(const Image& from, const PixelRect& src, int x, int y) {
    cairo_surface_flush(from.surface_);
    cairo_surface_flush(surface_);
    const unsigned char* in = cairo_image_surface_get_data(from.surface_);
    unsigned char* out = cairo_image_surface_get_data(surface_);
    const int inStride = cairo_image_surface_get_stride(from.surface_);
    const int outStride = cairo_image_surface_get_stride(surface_);
    for (int row = 0; row < src.h; ++row) {
        // Offsets are in bytes, 4 a pixel, and each surface uses its own stride because the two
        // widths may differ.
        std::memcpy(out + (y + row) * outStride + x * 4, in + (src.y + row) * inStride + src.x * 4,
                    static_cast<size_t>(src.w) * 4);
    }
    // Tells cairo that the pixels changed behind its back, so that it drops anything it cached
    // from them.
    cairo_surface_mark_dirty(surface_);
}

void Image::rgba(int x, int y, unsigned char out[4]) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    toStraightRgba(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4), out);
}

bool Image::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

// Quality floor and target on libimagequant's 0-100 scale; speed 3 of 1-10 finds visibly better
// palettes for soft gradients than the faster settings, at a few seconds per large sheet.
struct Quality {
    int min, max;
};
// Exact pictures: no one can tell the palette from the original on these paintings.
constexpr Quality kExactQuality{85, 98};
// Painted layers, which may lose colour: fewer colours, still dithered (about 50-57 dB over a mid
// grey on the vines, plants and rays, against 48-51 for lossy colour at quality 85, in two
// thirds of the palette's bytes at the exact quality).
constexpr Quality kPaintedQuality{70, 90};
constexpr int kSpeed = 3;

struct Palette {
    struct Colour {
        unsigned char r, g, b;
    };
    std::vector<Colour> colours;
    // Parallel to colours: entry i of both describes the colour that index i stands for.
    std::vector<unsigned char> alpha;    // one per colour
    std::vector<unsigned char> indices;  // one per pixel, rows packed
};

// Null when no palette meets the quality floor.
std::unique_ptr<Palette> quantise(const std::vector<unsigned char>& rgba, int width, int height, Quality quality) {
    std::unique_ptr<liq_attr, void (*)(liq_attr*)> attr(liq_attr_create(), liq_attr_destroy);
    if (!attr) return nullptr;
    liq_set_quality(attr.get(), quality.min, quality.max);
    liq_set_speed(attr.get(), kSpeed);
    // The image refers to the caller's pixels without copying them, so rgba must outlive it.
    std::unique_ptr<liq_image, void (*)(liq_image*)> image(
        liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0), liq_image_destroy);
    if (!image) return nullptr;
    liq_result* raw = nullptr;
    // Missing the minimum quality is reported here as an error, which is how the floor rejects a
    // palette.
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) return nullptr;
    std::unique_ptr<liq_result, void (*)(liq_result*)> result(raw, liq_result_destroy);
    liq_set_dithering_level(result.get(), 1.0f);
    auto out = std::make_unique<Palette>();
    out->indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (liq_write_remapped_image(result.get(), image.get(), out->indices.data(), out->indices.size()) !=
        LIQ_OK)
        return nullptr;
    // Read after the remapping, which may still adjust the colours. The palette belongs to the
    // result, so its entries are copied out before that is freed.
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        out->colours.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
        out->alpha.push_back(palette->entries[i].a);
    }
    return out;
}

// Guards the unclipped copies in moveIndices and moveRgba. A block may touch the edge: 100 wide at
// toX 924 fits a width of 1024.
bool validMoves(const std::vector<BlockMove>& moves, int fromW, int fromH, int width, int height) {
    for (const BlockMove& m : moves)
        if (m.from.x < 0 || m.from.y < 0 || m.from.x + m.from.w > fromW || m.from.y + m.from.h > fromH || m.toX < 0 ||
            m.toY < 0 || m.toX + m.from.w > width || m.toY + m.from.h > height)
            return false;
    return true;
}

// The palette's indices laid out as `moves` place the blocks of a `fromW` wide picture in a
// width x height one, clear elsewhere.
void moveIndices(Palette& p, int fromW, const std::vector<BlockMove>& moves, int width, int height) {
    // Clear: the first fully transparent colour, else whatever the top left corner got.
    unsigned char clear = p.indices.empty() ? 0 : p.indices[0];
    for (size_t i = 0; i < p.alpha.size(); ++i)
        if (p.alpha[i] == 0) {
            clear = static_cast<unsigned char>(i);
            break;
        }
    // Built apart because p.indices is still the source of the copies; where blocks overlap, the
    // later move wins.
    std::vector<unsigned char> indices(static_cast<size_t>(width) * static_cast<size_t>(height), clear);
    for (const BlockMove& m : moves)
        for (int row = 0; row < m.from.h; ++row)
            std::memcpy(&indices[static_cast<size_t>(m.toY + row) * width + m.toX],
                        &p.indices[static_cast<size_t>(m.from.y + row) * fromW + m.from.x],
                        static_cast<size_t>(m.from.w));
    p.indices = std::move(indices);
}

// Expands the indices to RGBA for the encoder; the picture keeps its few distinct colours, which
// lossless WebP packs well.
std::vector<unsigned char> paletteRgba(const Palette& p) {
    std::vector<unsigned char> out(p.indices.size() * 4);
    unsigned char* to = out.data();
    for (unsigned char i : p.indices) {
        const Palette::Colour& c = p.colours[i];
        *to++ = c.r;
        *to++ = c.g;
        *to++ = c.b;
        *to++ = p.alpha[i];
    }
    return out;
}

// `rgba` (fromW wide) laid out as `moves` place its blocks in a width x height picture, clear
// (all zero) elsewhere.
std::vector<unsigned char> moveRgba(const std::vector<unsigned char>& rgba, int fromW,
                                    const std::vector<BlockMove>& moves, int width, int height) {
    std::vector<unsigned char> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (const BlockMove& m : moves)
        for (int row = 0; row < m.from.h; ++row)
            std::memcpy(&out[(static_cast<size_t>(m.toY + row) * width + m.toX) * 4],
                        &rgba[(static_cast<size_t>(m.from.y + row) * fromW + m.from.x) * 4],
                        static_cast<size_t>(m.from.w) * 4);
    return out;
}

// Empty bytes mean that no candidate could be encoded, and count as failure.
bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && out.good();
}

}  // namespace

// The result has no row padding, unlike the surface, whose stride may exceed width * 4.
std::vector<unsigned char> Image::straightRgba() const {
    std::vector<unsigned char> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    unsigned char* to = rgba.data();
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x, to += 4) toStraightRgba(row[x], to);
    }
    return rgba;
}

bool Image::writeGameImage(const std::string& path, Encoding encoding, Stored* stored) const {
    // One block covering the whole picture, left in place, makes this the plain case of the
    // overload below.
    return writeGameImage(path, {{{0, 0, width_, height_}, 0, 0}}, width_, height_, encoding, stored);
}

bool Image::writeGameImage(const std::string& path, const std::vector<BlockMove>& moves, int width, int height,
                           Encoding encoding, Stored* stored) const {
    // Checked before anything is encoded, so bad moves leave an existing file untouched.
    if (!validMoves(moves, width_, height_, width, height)) return false;
    const std::vector<unsigned char> rgba = straightRgba();
    // The smallest file among the forms the encoding allows.
    std::string bytes;
    Stored kind = Stored::Truecolor;
    auto consider = [&](std::string candidate, Stored form) {
        // An empty candidate is a failed encoding and is passed over; on equal sizes the earlier
        // one stays.
        if (!candidate.empty() && (bytes.empty() || candidate.size() < bytes.size())) {
            bytes = std::move(candidate);
            kind = form;
        }
    };
    bool quantised = false;
    const Quality qualities[] = {kExactQuality, kPaintedQuality};
    // Painted tries both qualities, other encodings just the exact one. Each turn needs a fresh
    // palette because moveIndices rewrites the indices.
    for (int i = 0; i < (encoding == Encoding::Painted ? 2 : 1); ++i) {
        if (auto palette = quantise(rgba, width_, height_, qualities[i])) {
            moveIndices(*palette, width_, moves, width, height);
            consider(encodeWebpLossless(paletteRgba(*palette), width, height), Stored::Palette);
            quantised = true;
        }
    }
    const std::vector<unsigned char> truecolor = moveRgba(rgba, width_, moves, width, height);
    // Lossless truecolor is the fallback for when no palette met its floor.
    if (!quantised) consider(encodeWebpLossless(truecolor, width, height), Stored::Truecolor);
    if (encoding == Encoding::Painted) consider(encodeWebpLossy(truecolor, width, height, kLossyQuality), Stored::Lossy);
    if (!writeBytes(path, bytes)) return false;
    // Set only once the write has succeeded; callers that don't need the form pass null.
    if (stored) *stored = kind;
    return true;
}

}  // namespace artgen
