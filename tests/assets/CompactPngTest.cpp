// The art tool ships palette PNGs where a palette holds the picture, truecolor where it cannot:
// read back with the same PNG reader as the game's, both must give what was drawn.
#include "Image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <filesystem>
#include <string>

using namespace artgen;

namespace {

struct Drawn {
  const char* name;
  void (*paint)(Image&);
  bool palette;         // expected encoding
  int maxChannelError;  // largest straight-RGBA difference allowed per channel
};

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

// Reads a PNG back as the game would see it, into an Image.
Image readBack(const std::string& path, int w, int h) {
  cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
  Image read(w, h);
  if (cairo_surface_status(back) == CAIRO_STATUS_SUCCESS) {
    cairo_t* cr = read.context();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, back, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(back);
  return read;
}

TEST(CompactPng, ReadsBackAsDrawnInWhicheverEncodingFits) {
  const Drawn cases[] = {
      {"glow", glow, true, 24},
      {"noise", noise, false, 0},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("compact_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Drawn& c : cases) {
    SCOPED_TRACE(c.name);
    Image img(128, 128);
    c.paint(img);
    const std::string path = (dir / (std::string(c.name) + ".png")).string();
    bool quantised = !c.palette;
    ASSERT_TRUE(img.writeCompactPng(path, &quantised));
    EXPECT_EQ(quantised, c.palette);

    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char head[26] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(head[25] == 3, c.palette);  // IHDR colour type 3: palette

    // A file that does not read back leaves the picture blank, which the comparison below fails.
    Image read = readBack(path, 128, 128);
    int worst = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        unsigned char a[4], b[4];
        img.rgba(x, y, a);
        read.rgba(x, y, b);
        // Colour matters only as far as it shows: weigh it by the pixel's coverage.
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])) * a[3] / 255);
        worst = std::max(worst, std::abs(int(a[3]) - int(b[3])));
      }
    EXPECT_LE(worst, c.maxChannelError);
  }
  std::filesystem::remove_all(dir);
}


// A sheet's frames are quantised where they were first laid out and then moved: every moved block
// reads back exactly as the unmoved picture's file holds it, and nothing shows elsewhere.
TEST(CompactPng, MovedBlocksReadBackExactlyAsTheWholePictureWrote) {
  const Drawn cases[] = {
      {"glow", glow, true, 0},
      {"noise", noise, false, 0},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("moved_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The quadrants on the diagonal, swapped and set side by side with a clear gap.
  const std::vector<BlockMove> moves = {{{0, 0, 64, 64}, 70, 2}, {{64, 64, 64, 64}, 2, 2}};
  for (const Drawn& c : cases) {
    SCOPED_TRACE(c.name);
    Image img(128, 128);
    c.paint(img);
    const std::string whole = (dir / "whole.png").string(), moved = (dir / "moved.png").string();
    bool quantised = !c.palette;
    ASSERT_TRUE(img.writeCompactPng(whole));
    ASSERT_TRUE(img.writeCompactPng(moved, moves, 140, 70, &quantised));
    EXPECT_EQ(quantised, c.palette);
    Image a = readBack(whole, 128, 128), b = readBack(moved, 140, 70);
    int wrong = 0, shown = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 140; ++x) {
        unsigned char pb[4], pa[4] = {0, 0, 0, 0};
        b.rgba(x, y, pb);
        for (const BlockMove& m : moves)
          if (x >= m.toX && y >= m.toY && x < m.toX + m.from.w && y < m.toY + m.from.h)
            a.rgba(m.from.x + x - m.toX, m.from.y + y - m.toY, pa);
        wrong += std::memcmp(pa, pb, 4) != 0;
        shown += pb[3] != 0;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(shown, 1000);
    // A block that does not fit where it goes is refused.
    EXPECT_FALSE(img.writeCompactPng(moved, {{{0, 0, 64, 64}, 100, 0}}, 140, 70));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
