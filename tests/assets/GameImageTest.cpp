// The art tool ships WebP files: a lossless palette where one holds the picture, lossless
// truecolor where none does, lossy colour over exact alpha for painted layers when that is
// smaller. Read back through the game's own decoder, each must give what was drawn.
#include "Image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"

using namespace artgen;

namespace {

// A soft radial glow over transparency: gradients in colour and alpha, as most of the art.
void glow(Image& img) {
  cairo_t* cr = img.context();
  cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 4, 64, 64, 60);
  cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.85, 0.3, 1.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 0.2, 0.05, 0.0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_destroy(cr);
}

// Every pixel a different colour: no 256-colour palette comes near it.
void noise(Image& img) {
  cairo_surface_flush(img.surface());
  unsigned char* data = cairo_image_surface_get_data(img.surface());
  const int stride = cairo_image_surface_get_stride(img.surface());
  uint32_t state = 12345;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      state = state * 1664525u + 1013904223u;
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = 0xFF000000u | (state >> 8);
    }
  cairo_surface_mark_dirty(img.surface());
}

// A painted backdrop: broad colour gradients a palette can only dither, fading out at the bottom.
void backdrop(Image& img) {
  cairo_t* cr = img.context();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, img.width(), img.height() / 2.0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.25, 0.1, 0.35, 1.0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 0.9, 0.45, 0.2, 1.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.6, 0.4, 1.0);
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, img.height());
  cairo_pattern_add_color_stop_rgba(fade, 0.6, 0, 0, 0, 1.0);
  cairo_pattern_add_color_stop_rgba(fade, 1.0, 0, 0, 0, 0.0);
  cairo_set_source(cr, p);
  cairo_mask(cr, fade);
  cairo_pattern_destroy(fade);
  cairo_pattern_destroy(p);
  cairo_destroy(cr);
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoded by the game's reader; an undecodable file gives an empty picture, which every
// comparison below fails.
rv::ImageDecoder::Image readBack(const std::string& path) {
  const std::vector<uint8_t> bytes = fileBytes(path);
  rv::ImageDecoder::prepare();
  return rv::ImageDecoder::decode(bytes.data(), bytes.size());
}

struct Difference {
  int worstColour = 0;  // straight RGB, weighed by the pixel's coverage (colour shows only that much)
  int worstAlpha = 0;
  double psnr = 0;      // of the colour over black
};

Difference compare(const Image& drawn, const rv::ImageDecoder::Image& read) {
  Difference d;
  double squared = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      unsigned char a[4];
      drawn.rgba(x, y, a);
      const uint8_t* b = read.pixels.data() + (size_t(y) * size_t(read.width) + size_t(x)) * 4;
      for (int k = 0; k < 3; ++k) {
        const int e = std::abs(int(a[k]) - int(b[k])) * a[3] / 255;
        d.worstColour = std::max(d.worstColour, e);
        squared += double(e) * e;
      }
      d.worstAlpha = std::max(d.worstAlpha, std::abs(int(a[3]) - int(b[3])));
    }
  const double mse = squared / (3.0 * drawn.width() * drawn.height());
  d.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
  return d;
}

class GameImage : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("game_image_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string file(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(GameImage, ReadsBackThroughTheGamesDecoderInTheFormChosen) {
  const struct {
    const char* name;
    void (*paint)(Image&);
    Encoding encoding;
    Stored expected;
    int maxColourError;  // per channel, straight RGBA weighed by coverage
    double minPsnr;
  } cases[] = {
      {"glow", glow, Encoding::Exact, Stored::Palette, 24, 40},
      {"noise", noise, Encoding::Exact, Stored::Truecolor, 0, 99},
      // A painted picture keeps the palette when that is the smaller file, as on the glow...
      {"painted glow", glow, Encoding::Painted, Stored::Palette, 24, 40},
      // ...and takes lossy colour where the palette would have to dither broad gradients.
      {"painted backdrop", backdrop, Encoding::Painted, Stored::Lossy, 40, 38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image img(256, 256);
    c.paint(img);
    const std::string path = file("picture.png");
    Stored stored = c.expected == Stored::Lossy ? Stored::Palette : Stored::Lossy;
    ASSERT_TRUE(img.writeGameImage(path, c.encoding, &stored));
    EXPECT_EQ(stored, c.expected);
    const std::vector<uint8_t> bytes = fileBytes(path);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4) + std::string(bytes.begin() + 8, bytes.begin() + 12),
              "RIFFWEBP");
    const rv::ImageDecoder::Image read = readBack(path);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.width, 256);
    ASSERT_EQ(read.height, 256);
    const Difference d = compare(img, read);
    EXPECT_LE(d.worstColour, c.maxColourError);
    EXPECT_GE(d.psnr, c.minPsnr);
    // Alpha is what decides every edge: lossy colour never touches it; a palette holds it within
    // its quality floor.
    EXPECT_LE(d.worstAlpha, c.expected == Stored::Palette ? 24 : 0);
  }
}

// A sheet's frames are quantised where they were first laid out and then moved: every moved block
// reads back exactly as the unmoved picture's file holds it, and nothing shows elsewhere.
TEST_F(GameImage, MovedBlocksReadBackExactlyAsTheWholePictureWrote) {
  // The quadrants on the diagonal, swapped and set side by side with a clear gap.
  const std::vector<BlockMove> moves = {{{0, 0, 64, 64}, 70, 2}, {{64, 64, 64, 64}, 2, 2}};
  for (auto paint : {glow, noise}) {
    Image img(128, 128);
    paint(img);
    const std::string whole = file("whole.png"), moved = file("moved.png");
    ASSERT_TRUE(img.writeGameImage(whole, Encoding::Exact));
    ASSERT_TRUE(img.writeGameImage(moved, moves, 140, 70, Encoding::Exact));
    const rv::ImageDecoder::Image a = readBack(whole), b = readBack(moved);
    ASSERT_EQ(b.width, 140);
    ASSERT_EQ(b.height, 70);
    int wrong = 0, shown = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 140; ++x) {
        const uint8_t* pb = b.pixels.data() + (size_t(y) * 140 + size_t(x)) * 4;
        uint8_t pa[4] = {0, 0, 0, 0};
        for (const BlockMove& m : moves)
          if (x >= m.toX && y >= m.toY && x < m.toX + m.from.w && y < m.toY + m.from.h)
            std::memcpy(pa, a.pixels.data() + (size_t(m.from.y + y - m.toY) * 128 + size_t(m.from.x + x - m.toX)) * 4, 4);
        // Clear pixels are all alike to the game whatever colour they keep.
        wrong += pa[3] != pb[3] || (pa[3] != 0 && std::memcmp(pa, pb, 3) != 0);
        shown += pb[3] != 0;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(shown, 1000);
    // A block that does not fit where it goes is refused.
    EXPECT_FALSE(img.writeGameImage(moved, {{{0, 0, 64, 64}, 100, 0}}, 140, 70, Encoding::Exact));
  }
}

}  // namespace
