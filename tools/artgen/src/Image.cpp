#include "Image.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace artgen {

Image::Image(int width, int height) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

Image::~Image() {
  if (surface_) cairo_surface_destroy(surface_);
}

Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), width_(other.width_), height_(other.height_) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

cairo_t* Image::context() const { return cairo_create(surface_); }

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
      maxY = y;
    }
  }
  if (maxX < 0) return {width_ / 2, height_ / 2, 1, 1};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void Image::blit(const Image& from, const PixelRect& src, int x, int y) {
  cairo_surface_flush(from.surface_);
  cairo_surface_flush(surface_);
  const unsigned char* in = cairo_image_surface_get_data(from.surface_);
  unsigned char* out = cairo_image_surface_get_data(surface_);
  const int inStride = cairo_image_surface_get_stride(from.surface_);
  const int outStride = cairo_image_surface_get_stride(surface_);
  for (int row = 0; row < src.h; ++row) {
    std::memcpy(out + (y + row) * outStride + x * 4, in + (src.y + row) * inStride + src.x * 4,
                static_cast<size_t>(src.w) * 4);
  }
  cairo_surface_mark_dirty(surface_);
}

void Image::rgba(int x, int y, unsigned char out[4]) const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  const unsigned a = p >> 24;
  auto un = [a](unsigned c) { return a ? static_cast<unsigned char>((c * 255 + a / 2) / a) : 0; };
  out[0] = un((p >> 16) & 255);
  out[1] = un((p >> 8) & 255);
  out[2] = un(p & 255);
  out[3] = static_cast<unsigned char>(a);
}

bool Image::writePng(const std::string& path) const {
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace artgen
