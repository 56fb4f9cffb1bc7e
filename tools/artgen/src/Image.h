#pragma once
// An owned ARGB32 cairo surface (premultiplied alpha, as cairo keeps it). Move-only; the surface is
// destroyed with the Image. Sizes are pixels, which are design points at the SD resolution.
#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// How a shipped picture may be stored. Exact: every pixel kept as quantised (tiles, glyphs,
// buttons: edges the eye checks). Painted: lossy colour when that is the
// smaller file (soft painted layers: rays, vines, plants, stones, backgrounds), alpha kept exact.
enum class Encoding { Exact, Painted };

// What writeGameImage chose.
enum class Stored { Palette, Truecolor, Lossy };

// A block of one picture copied to (toX, toY) of another.
struct BlockMove {
    PixelRect from;
    int toX = 0, toY = 0;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }
    // A fresh drawing context on the surface; the caller destroys it.
    cairo_t* context() const;

    // Smallest rectangle holding every pixel with alpha > 0; a fully clear image keeps a 1 x 1 rect
    // at its centre so a frame never has an empty size.
    PixelRect opaqueBounds() const;
    // Copies `src` (a rectangle of `from`) to (x, y) of this image, pixel for pixel.
    void blit(const Image& from, const PixelRect& src, int x, int y);
    // Straight (not premultiplied) RGBA of one pixel, for tests and the video writer.
    void rgba(int x, int y, unsigned char out[4]) const;

    // Truecolor PNG exactly as drawn (previews, and anything a test compares pixel for pixel).
    bool writePng(const std::string& path) const;
    // The file the game ships, as WebP. Stored losslessly: a palette of up to 256 colours with
    // alpha when that stays within libimagequant's quality 85-98, every pixel as drawn otherwise.
    // A Painted picture takes the smallest of that, a palette at quality 70-90 and lossy colour
    // at kLossyQuality. The picture is a width x height one made of `moves`' blocks of this image (clear
    // elsewhere), quantised on this image as it stands: each block's pixels come out exactly as
    // this image's own file would hold them, wherever the block goes. `stored` says which form
    // was written.
    static constexpr float kLossyQuality = 85.f;
    bool writeGameImage(const std::string& path, const std::vector<BlockMove>& moves, int width, int height,
                        Encoding encoding, Stored* stored = nullptr) const;
    bool writeGameImage(const std::string& path, Encoding encoding, Stored* stored = nullptr) const;

  private:
    // Straight RGBA of the whole image.
    std::vector<unsigned char> straightRgba() const;

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace artgen
