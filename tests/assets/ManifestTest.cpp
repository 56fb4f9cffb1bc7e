/*
 * Feeds tab-separated manifest text to the parser and checks both outcomes: entries that can be
 * queried by sheet or kind, or an empty result with the reason in the error string. Accepted text,
 * malformed lines and raw bytes each get a test, and the last also covers a path that cannot be
 * opened.
 */
#include "Manifest.h"

#include <gtest/gtest.h>

using namespace artgen;

TEST(Manifest, ReadsEntriesAndGroupsFramesBySheet) {
  std::string error;
  auto m = Manifest::parse(
      "# comment\n"
      "gameSheet.plist\tsheet\tgameSheet.png\t0\t0\r\n"
      "tile_0.png\tframe\tgameSheet\t126\t108\n"
      "\n"
      "Slider bar_528.png\tframe\tgameSheet\t528\t56\n"
      "coin_full.png\tframe\tgameSheet\t180\t180\n"
      "coin_full.png\timage\t-\t180\t180\n"
      "pit.png\timage\t-\t768\t960\tpainted\n",
      error);
  ASSERT_TRUE(m) << error;
  // Eight lines give six entries, since the comment and the blank line add none.
  EXPECT_EQ(m->entries().size(), 6u);
  EXPECT_FALSE(m->entries()[0].painted);
  EXPECT_TRUE(m->entries()[5].painted);
  auto frames = m->framesOf("gameSheet");
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1].name, "Slider bar_528.png");
  EXPECT_EQ(frames[0].width, 126);
  EXPECT_EQ(frames[0].height, 108);
  // coin_full.png is both a frame and an image here; sharing a name across kinds is no duplicate.
  EXPECT_EQ(m->ofKind("image").size(), 2u);
}

TEST(Manifest, RejectsMalformedLinesNamingTheLine) {
  const std::string sheet = "s.plist\tsheet\ts.png\t0\t0\n";
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {sheet + "a.png\tframe\ts\t10\n", "line 2"},
      {sheet + "a.png\tpicture\t-\t1\t1\n", "unknown kind"},
      {sheet + "a.png\timage\t-\tten\t1\n", "bad size"},
      {sheet + "a.png\timage\t-\t-4\t1\n", "bad size"},
      {sheet + "a.png\tframe\ts\t1\t1\na.png\tframe\ts\t1\t1\n", "duplicate frame"},
      {sheet + "a.png\tframe\tnowhere\t1\t1\n", "unknown sheet"},
      {std::string("\t\t\t\t\n"), "line 1"},
      {sheet + "a.png\timage\t-\t1\t1\tlossy\n", "only a sheet or an image may be 'painted'"},
      {sheet + "a.png\tframe\ts\t1\t1\tpainted\n", "only a sheet or an image may be 'painted'"},
      {sheet + "a.png\timage\t-\t1\t1\tpainted\tx\n", "line 2"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Manifest::parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(Manifest, SurvivesArbitraryBytes) {
  std::string bytes;
  // 131 is odd, so the sequence passes through all 256 byte values, tabs, newlines and NUL
  // included, 16 times over.
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
  std::string error;
  auto m = Manifest::parse(bytes, error);
  // Whatever the bytes, the result is either entries or a reason, never a crash.
  if (!m) {
    EXPECT_FALSE(error.empty());
  }
  std::string missing;
  EXPECT_FALSE(Manifest::load("/nonexistent/manifest.tsv", missing));
  EXPECT_NE(missing.find("cannot read"), std::string::npos);
}
