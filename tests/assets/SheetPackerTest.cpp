#include "SheetPacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace artgen;

namespace {

bool overlaps(const Placement& a, const PackItem& ia, const Placement& b, const PackItem& ib) {
  // Compare the padded boxes: frames must keep their clear border from each other too.
  const int p = SheetPacker::kPadding;
  return a.x - p < b.x + ib.width + p && b.x - p < a.x + ia.width + p && a.y - p < b.y + ib.height + p &&
         b.y - p < a.y + ia.height + p;
}

void fill(Image& img, int x, int y, int w, int h, double r, double g, double b) {
  cairo_t* cr = img.context();
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
  cairo_destroy(cr);
}

}  // namespace

using Packer = std::optional<std::vector<Placement>> (*)(const std::vector<PackItem>&, int&, int&);

TEST(SheetPacker, PlacesEveryItemInsideTheSheetWithoutOverlap) {
  const std::vector<std::vector<PackItem>> cases = {
      {{"a", 126, 108}},
      {{"a", 126, 108}, {"b", 126, 108}, {"c", 60, 200}, {"d", 1, 1}, {"e", 528, 56}},
      std::vector<PackItem>(40, PackItem{"tile", 126, 108}),
      {{"tall", 900, 1600}, {"wide", 1000, 300}, {"small", 30, 30}},
  };
  for (Packer packer : {&SheetPacker::pack, &SheetPacker::packShelves})
  for (const auto& items : cases) {
    SCOPED_TRACE(packer == &SheetPacker::pack ? "tight" : "shelves");
    int w = 0, h = 0;
    auto placed = packer(items, w, h);
    ASSERT_TRUE(placed) << items.size() << " items";
    EXPECT_EQ(w % 4, 0);
    EXPECT_EQ(h % 4, 0);
    EXPECT_LE(w, SheetPacker::kMaxSide);
    EXPECT_LE(h, SheetPacker::kMaxSide);
    int usedW = 0, usedH = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      const auto& p = (*placed)[i];
      EXPECT_GE(p.x, SheetPacker::kPadding);
      EXPECT_GE(p.y, SheetPacker::kPadding);
      EXPECT_LE(p.x + items[i].width, w);
      EXPECT_LE(p.y + items[i].height, h);
      usedW = std::max(usedW, p.x + items[i].width);
      usedH = std::max(usedH, p.y + items[i].height);
      for (size_t j = i + 1; j < items.size(); ++j)
        EXPECT_FALSE(overlaps(p, items[i], (*placed)[j], items[j])) << i << " and " << j;
    }
    // Cropped to the frames: no more than the padding and the rounding to 4 is left over.
    EXPECT_LE(w - usedW, SheetPacker::kPadding + 3);
    EXPECT_LE(h - usedH, SheetPacker::kPadding + 3);
  }
}

TEST(SheetPacker, RefusesWhatCannotFitInTheLargestSheet) {
  for (Packer packer : {&SheetPacker::pack, &SheetPacker::packShelves}) {
    int w = 0, h = 0;
    EXPECT_FALSE(packer({{"too wide", 2100, 10}}, w, h));
    EXPECT_FALSE(packer(std::vector<PackItem>(5, PackItem{"screen", 768, 1024}), w, h));
  }
}

// The menu's sheets, by frame size: shelves in a power-of-two box leave a quarter of the right vine
// and of the first rays sheet empty; the tight packer must waste little more than the padding, and
// give the same sheet every time.
TEST(SheetPacker, PacksTheMenuSheetsTightAndAlwaysTheSame) {
  std::vector<PackItem> vine(12, PackItem{"vine", 768, 280});
  for (int i = 0; i < 6; ++i) vine.push_back({"plant", 236 + i, 250});
  const std::vector<std::vector<PackItem>> cases = {vine, std::vector<PackItem>(9, PackItem{"ray", 460, 660})};
  for (const auto& items : cases) {
    long long padded = 0;
    for (const auto& i : items) padded += 1LL * (i.width + 2 * SheetPacker::kPadding) * (i.height + 2 * SheetPacker::kPadding);
    int w = 0, h = 0, w2 = 0, h2 = 0;
    auto placed = SheetPacker::pack(items, w, h);
    ASSERT_TRUE(placed);
    EXPECT_LE(1LL * w * h, padded * 105 / 100) << w << " x " << h;
    auto again = SheetPacker::pack(items, w2, h2);
    ASSERT_TRUE(again);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h);
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ((*again)[i].x, (*placed)[i].x);
      EXPECT_EQ((*again)[i].y, (*placed)[i].y);
    }
  }
}

TEST(SheetPacker, TrimsFramesAndRecordsTheOffsetFromTheUntrimmedCentre) {
  // A 10 x 8 frame whose only opaque pixels are the 2 x 2 block at (6, 1): kept centre (7, 2),
  // untrimmed centre (5, 4), so the offset is (+2, +2) with y up.
  std::vector<SheetFrame> frames;
  frames.push_back({"corner.png", Image(10, 8)});
  fill(frames[0].image, 6, 1, 2, 2, 1, 0, 0);
  frames.push_back({"empty.png", Image(6, 4)});
  SheetTexture texture;
  std::string error;
  auto plist = buildSheet(frames, "t.png", texture, error);
  ASSERT_TRUE(plist) << error;
  EXPECT_NE(plist->find("<key>corner.png</key>"), std::string::npos);
  EXPECT_NE(plist->find("<string>{{6,1},{2,2}}</string>"), std::string::npos);  // sourceColorRect
  EXPECT_NE(plist->find("<string>{2,2}</string>"), std::string::npos);          // offset
  EXPECT_NE(plist->find("<string>{10,8}</string>"), std::string::npos);         // sourceSize
  // A fully clear frame keeps a 1 x 1 rectangle at its centre rather than an empty one.
  EXPECT_NE(plist->find("<string>{{3,2},{1,1}}</string>"), std::string::npos);
  EXPECT_NE(plist->find("<key>realTextureFileName</key>"), std::string::npos);
  // The kept pixels land in the texture: the first frame's block is the only red there.
  int red = 0;
  for (int y = 0; y < texture.height; ++y)
    for (int x = 0; x < texture.width; ++x) {
      unsigned char px[4];
      texture.rgba(x, y, px);
      red += px[0] == 255 && px[3] == 255;
    }
  EXPECT_EQ(red, 4);
}

TEST(SheetPacker, GeometryStringsArePlainDecimals) {
  // Loaders scan these strings for numbers; an exponent ("1.8e+02") would be misread.
  EXPECT_EQ(rectString(180, 1600, 2048, 0.5), "{{180,1600},{2048,0.5}}");
  EXPECT_EQ(pairString(-0.5, 0), "{-0.5,0}");
  EXPECT_EQ(pairString(-0.0, 123456), "{0,123456}");
}
