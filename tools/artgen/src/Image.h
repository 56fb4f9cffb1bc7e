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
    // The file the game ships: a palette PNG (up to 256 colours with alpha) when that stays within
    // libimagequant's quality 85-98, which no one can tell from the original on these paintings and
    // is a third of the bytes; the truecolor PNG otherwise. `quantised` says which was written.
    bool writeCompactPng(const std::string& path, bool* quantised = nullptr) const;
    // The same for a width x height picture made of `moves`' blocks of this image (clear
    // elsewhere), with the palette and the dither found on this image as it stands: each block's
    // pixels come out exactly as this image's file would hold them, wherever the block goes.
    bool writeCompactPng(const std::string& path, const std::vector<BlockMove>& moves, int width, int height,
                         bool* quantised = nullptr) const;

  private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace artgen
