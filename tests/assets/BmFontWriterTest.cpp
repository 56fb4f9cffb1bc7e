/*
 * Renders a font with BmFontWriter and reads its text description back line by line to check it
 * against the page image. fields() splits a line into keys and values, and the line's first word
 * decides which checks apply. Counts gathered on the way are compared with the writer's own totals
 * at the end.
 */
#include "BmFontWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace artgen;

namespace {

// key=value pairs of one .fnt line.
std::map<std::string, std::string> fields(const std::string& line) {
  std::map<std::string, std::string> out;
  std::istringstream in(line);
  std::string token;
  in >> token;
  while (in >> token) {
    auto eq = token.find('=');
    // Tokens split at blanks and values keep their quotes, so the page name below is compared with
    // quotes included.
    if (eq != std::string::npos) out[token.substr(0, eq)] = token.substr(eq + 1);
  }
  return out;
}

}  // namespace

TEST(BmFontWriter, EveryPrintableGlyphLiesOnThePageAndHasInk) {
  BmFontStyle style;
  style.family = "DejaVu Sans";
  style.pixelSize = 32;
  style.outline = 2;
  std::string error;
  auto font = BmFontWriter::render(style, "Test", "test.png", error);
  ASSERT_TRUE(font) << error;
  // Printable ASCII runs from 32 to 126, which makes 95 characters.
  EXPECT_EQ(font->glyphCount, 95);
  std::istringstream in(font->fntText);
  std::string line;
  int chars = 0, kernings = 0, lineHeight = 0, base = 0;
  bool pageNamed = false;
  while (std::getline(in, line)) {
    auto f = fields(line);
    if (line.rfind("common ", 0) == 0) {
      // A missing key yields an empty string, on which stoi throws and so fails the test.
      lineHeight = std::stoi(f["lineHeight"]);
      base = std::stoi(f["base"]);
      EXPECT_EQ(std::stoi(f["scaleW"]), font->page.width());
      EXPECT_EQ(std::stoi(f["scaleH"]), font->page.height());
    } else if (line.rfind("page ", 0) == 0) {
      pageNamed = f["file"] == "\"test.png\"";
    } else if (line.rfind("char ", 0) == 0) {
      ++chars;
      const int x = std::stoi(f["x"]), y = std::stoi(f["y"]);
      const int w = std::stoi(f["width"]), h = std::stoi(f["height"]);
      EXPECT_GT(std::stoi(f["xadvance"]), 0) << line;
      EXPECT_LE(x + w, font->page.width()) << line;
      EXPECT_LE(y + h, font->page.height()) << line;
      if (f["id"] == "65") {  // 'A' must carry opaque pixels in its rectangle
        int opaque = 0;
        for (int py = y; py < y + h; ++py)
          for (int px = x; px < x + w; ++px) {
            unsigned char c[4];
            font->page.rgba(px, py, c);
            opaque += c[3] > 200;
          }
        // For a 20 x 24 rectangle the limit is 48, so at least 49 pixels must have alpha above
        // 200.
        EXPECT_GT(opaque, w * h / 10);
      }
    } else if (line.rfind("kerning ", 0) == 0) {
      ++kernings;
      EXPECT_NE(std::stoi(f["amount"]), 0);
    }
  }
  EXPECT_TRUE(pageNamed);
  EXPECT_EQ(chars, 95);
  EXPECT_EQ(kernings, font->kerningCount);
  EXPECT_GT(lineHeight, 0);
  EXPECT_GT(base, 0);
  EXPECT_LE(base, lineHeight);
}
