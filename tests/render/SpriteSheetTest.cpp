// Sheet property lists of every packer format, rotated and trimmed frames on screen, and what a
// missing frame does.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include <SDL.h>
#include <SDL_image.h>

#include "RenderFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/SpriteSheetParser.h"

namespace rv::test {
namespace {

// Exercises sheet parsing on property lists built in memory, then draws single frames and reads
// the screen back, then fills the shared frame cache from a dictionary and from plist files on
// disk. `sheet` builds the root map these start from: one frame called a/b.png and metadata naming
// sheet.png. Tests needing other names, images or broken entries edit that map before parsing or
// writing it. The frame cache is one instance for all tests, so those that fill it empty it before
// and after.
ValueMap sheet(int format, ValueMap frame) {
    ValueMap frames;
    frames["a/b.png"] = Value(std::move(frame));
    ValueMap meta;
    meta["format"] = Value(format);
    meta["textureFileName"] = Value("sheet.png");
    ValueMap root;
    root["frames"] = Value(std::move(frames));
    root["metadata"] = Value(std::move(meta));
    return root;
}

// One row of the format table: `format` and `frame` go in, the other fields are what must come
// out. `rect` holds the upright width and height even for a rotated frame, so 10 x 12 stays 10 x
// 12 and is not swapped.
struct FormatCase {
    int format;
    ValueMap frame;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

TEST(SpriteSheetParser, ReadsEveryFormat) {
    // Each row uses the key names of its own format. Format 0 gives an original width of -14 and
    // expects 14, so the sign is dropped. Format 3 carries both spriteSourceSize and spriteSize,
    // and the original size must come from the first: 20 x 24, not 10 x 12.
    const FormatCase cases[] = {
        {0, {{"x", 2}, {"y", 3}, {"width", 10}, {"height", 12}, {"offsetX", 1.5}, {"offsetY", -2},
             {"originalWidth", -14}, {"originalHeight", 16}},
         Rect(2, 3, 10, 12), false, Vec2(1.5f, -2), Size(14, 16)},
        {1, {{"frame", "{{2,3},{10,12}}"}, {"offset", "{1, -2}"}, {"sourceSize", "{14,16}"},
             {"sourceColorRect", "{{3,0},{10,12}}"}},
         Rect(2, 3, 10, 12), false, Vec2(1, -2), Size(14, 16)},
        {2, {{"frame", "{{2,3},{10,12}}"}, {"offset", "{0,0}"}, {"rotated", true}, {"sourceSize", "{10,12}"}},
         Rect(2, 3, 10, 12), true, Vec2(0, 0), Size(10, 12)},
        {3, {{"textureRect", "{{2, 3}, {10, 12}}"}, {"spriteOffset", "{-0.5,0.5}"}, {"textureRotated", true},
             {"spriteSourceSize", "{20,24}"}, {"spriteSize", "{10,12}"}, {"aliases", ValueVector{Value("alias.png")}}},
         Rect(2, 3, 10, 12), true, Vec2(-0.5f, 0.5f), Size(20, 24)},
        // Format 2 without offset or source size: an untrimmed, unmoved frame.
        {2, {{"frame", "{{0,0},{5,6}}"}}, Rect(0, 0, 5, 6), false, Vec2(), Size(5, 6)},
    };
    for (const FormatCase& c : cases) {
        SheetDesc d = SpriteSheetParser::parse(sheet(c.format, c.frame), "test");
        // Must be an ASSERT: frames[0] is read next and would be out of bounds if the parser had
        // dropped the frame.
        ASSERT_EQ(d.frames.size(), 1u) << "format " << c.format;
        const SheetFrameDesc& f = d.frames[0];
        EXPECT_EQ(f.name, "a/b.png");
        EXPECT_EQ(f.rect, c.rect) << "format " << c.format;
        EXPECT_EQ(f.rotated, c.rotated) << "format " << c.format;
        EXPECT_EQ(f.offset, c.offset) << "format " << c.format;
        EXPECT_EQ(f.originalSize, c.original) << "format " << c.format;
        EXPECT_EQ(d.textureFileName, "sheet.png");
    }
}

TEST(SpriteSheetParser, GeometryStrings) {
    struct Case {
        const char* text;
        std::optional<Rect> rect;
    };
    // Spaces and fractions are accepted. A pair with one number, a third pair, a letter, or a
    // number too large for a double (1e400) rejects the whole string, so no half-filled rect comes
    // out.
    const Case cases[] = {
        {"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
        {"{{-1.5, 2}, {3.25,4}}", Rect(-1.5f, 2, 3.25f, 4)},
        {"{{1,2},{3}}", std::nullopt},
        {"{{1,2},{3,4},{5,6}}", std::nullopt},
        {"{{1,x},{3,4}}", std::nullopt},
        {"{{1e400,2},{3,4}}", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpriteSheetParser::parseRect(c.text), c.rect) << c.text;
    }
    // Comparing an optional with a plain Vec2 holds only when there is a value, so this checks
    // both that the text parsed and what it gave.
    EXPECT_EQ(SpriteSheetParser::parsePoint("{3,-4}"), Vec2(3, -4));
    EXPECT_EQ(SpriteSheetParser::parsePoint("{3}"), std::nullopt);
}

TEST(SpriteSheetParser, SkipsBadFramesWithOneLogLine) {
    LogCapture log;
    ValueMap root = sheet(1, {{"frame", "{{0,0},{4,4}}"}});
    // asValueMap() hands out a reference, so these entries land in `root` itself. The three are
    // bad in different ways: text that is no rect, a number in place of a dictionary, and a rect
    // that parses but is 0 wide.
    root["frames"].asValueMap()["broken.png"] = Value(ValueMap{{"frame", "nonsense"}});
    root["frames"].asValueMap()["notadict.png"] = Value(7);
    root["frames"].asValueMap()["flat.png"] = Value(ValueMap{{"frame", "{{0,0},{0,4}}"}});
    SheetDesc d = SpriteSheetParser::parse(root, "mixed.plist");
    EXPECT_EQ(d.frames.size(), 1u);
    // One line for the sheet, not one for each of its three bad frames.
    EXPECT_EQ(log.lines.size(), 1u);

    // The frame is well formed, so it is the unknown format number alone that leaves the sheet
    // empty.
    SheetDesc unknown = SpriteSheetParser::parse(sheet(9, {{"frame", "{{0,0},{4,4}}"}}), "future.plist");
    EXPECT_TRUE(unknown.frames.empty());
}

using SheetPixelsTest = RenderFixture;

// The sprite is 8 x 4 pixels: top half red, bottom half blue, with green added on the right half.
Pixel spritePixel(int u, int v) {
    // The four quadrants differ in colour, so a wrong turn or a mirrored frame shows up: (1, 1) is
    // red, (6, 1) yellow, (1, 3) blue and (6, 3) cyan. v counts down from the top.
    uint8_t g = u >= 4 ? 255 : 0;
    return v < 2 ? Pixel{255, g, 0, 255} : Pixel{0, g, 255, 255};
}

TEST_F(SheetPixelsTest, RotatedFrameIsTurnedBackUpright) {
    // Stored turned 90 degrees clockwise at (3, 1): the area is 4 wide and 8 tall; sprite pixel
    // (u, v) lies at atlas (x + h - 1 - v, y + u).
    const int fx = 3, fy = 1, w = 8, h = 4;
    // The mapping above solved for u and v. Atlas (6, 1) gives v = 3 + 4 - 1 - 6 = 0 and u = 0, so
    // the sprite's top left is stored at the area's top right; atlas (3, 8) gives v = 3, u = 7,
    // its bottom right.
    Texture2D* atlas = makeTexture(12, 12, [&](int x, int y) {
        int v = fx + h - 1 - x, u = y - fy;
        // Grey around the stored area, a colour the sprite lacks, so reading the 8 x 4 rect
        // without the turn would bring it on screen.
        if (u < 0 || u >= w || v < 0 || v >= h) return Pixel{40, 40, 40, 255};
        return spritePixel(u, v);
    });
    // The rect has the stored area's corner but the upright size, 8 x 4, although the area in the
    // atlas is 4 x 8.
    SpriteFrame* f = SpriteFrame::create(atlas, Rect(fx, fy, w, h), true, Vec2(), Size(w, h));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    s->setPosition(32, 32);
    s->setScale(2);
    // Neither the turn nor the scale of 2 changes the content size.
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    drawRoot(s);
    // On screen 16 x 8 around (32, 32): quadrants' centres.
    EXPECT_TRUE(near(at(28, 34), 255, 0, 0));
    // Screen y grows upwards, so 34 lies in the top half. The sprite spans 24..40 by 28..36, which
    // puts the quadrant centres at x 28 and 36, y 30 and 34.
    EXPECT_TRUE(near(at(36, 34), 255, 255, 0));
    EXPECT_TRUE(near(at(28, 30), 0, 0, 255));
    EXPECT_TRUE(near(at(36, 30), 0, 255, 255));
}

TEST_F(SheetPixelsTest, TrimmedFrameKeepsItsPlaceInTheUntrimmedBox) {
    Texture2D* atlas = makeTexture(8, 8, [](int, int) { return Pixel{255, 255, 255, 255}; });
    // The kept 8 x 8 part is the top-right quarter of a 16 x 16 image: offset (+4, +4), y up.
    SpriteFrame* f = SpriteFrame::create(atlas, Rect(0, 0, 8, 8), false, Vec2(4, 4), Size(16, 16));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    s->setPosition(32, 32);  // the untrimmed box spans 24..40
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    drawRoot(s);
    // The offset moves the centre of the kept part from 32 to 36 on both axes, so it covers
    // 32..40. With y taken downwards it would cover 24..32 vertically and this point would stay
    // black.
    EXPECT_TRUE(near(at(36, 36), 255, 255, 255));
    EXPECT_TRUE(near(at(28, 28), 0, 0, 0));
    EXPECT_TRUE(near(at(28, 36), 0, 0, 0));
}

TEST_F(SheetPixelsTest, SheetFramesAndAliasesAreFoundByName) {
    Texture2D* atlas = makeTexture(32, 32, [](int, int) { return Pixel{9, 9, 9, 255}; });
    auto* cache = SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    // The texture is handed in, so the frames go on `atlas` and the sheet.png named in the
    // metadata is not used.
    cache->addSpriteFramesWithDictionary(
        sheet(3, {{"textureRect", "{{1,2},{3,4}}"}, {"spriteSourceSize", "{3,4}"}, {"aliases", ValueVector{Value("other.png")}}}),
        atlas, "aliases.plist");
    SpriteFrame* f = cache->getSpriteFrameByName("a/b.png");
    ASSERT_NE(f, nullptr);
    // The alias leads to the same frame object, not to an equal copy.
    EXPECT_EQ(cache->getSpriteFrameByName("other.png"), f);
    EXPECT_EQ(f->getTexture(), atlas);
    cache->removeSpriteFrames();
}

// Sheets handed over together (their images decoded side by side) end up as one call each would
// leave them: every frame on its own sheet's texture, a missing image on the placeholder.
TEST_F(SheetPixelsTest, SheetsLoadedTogetherGetTheirOwnImages) {
    TempDir dir;
    auto writePng = [&](const std::string& name, int size, Uint32 colour) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, colour);
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0);
        SDL_FreeSurface(s);
    };
    auto writeSheet = [&](const std::string& plist, const std::string& frame, const std::string& image) {
        ValueMap root = sheet(2, {{"frame", "{{0,0},{2,2}}"}, {"offset", "{0,0}"}, {"sourceSize", "{2,2}"}});
        ValueMap& frames = root["frames"].asValueMap();
        // Copied before the erase, since a reference into the map would dangle once the entry is
        // gone.
        Value only = frames.at("a/b.png");
        frames.erase("a/b.png");
        frames[frame] = only;
        root["metadata"].asValueMap()["textureFileName"] = Value(image);
        ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(root, dir / plist));
    };
    // RGBA32 is in byte order, so on a little-endian machine these values read as alpha, blue,
    // green, red: opaque red, then opaque blue. The sizes 4 and 8 are what later tells the two
    // textures apart.
    writePng("red.png", 4, 0xff0000ff);
    writePng("blue.png", 8, 0xffff0000);
    writeSheet("one.plist", "one.png", "red.png");
    writeSheet("two.plist", "two.png", "blue.png");
    writeSheet("three.plist", "three.png", "nowhere.png");

    auto* cache = SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    LogCapture log;
    // Two of the four fail in their own way: three.plist exists but its image was never written,
    // and four.plist is not there at all. Neither may keep the other sheets from loading.
    cache->addSpriteFramesWithFiles({{dir / "one.plist", ""}, {dir / "two.plist", ""},
                                     {dir / "three.plist", ""}, {dir / "four.plist", ""}});
    SpriteFrame* one = cache->getSpriteFrameByName("one.png");
    SpriteFrame* two = cache->getSpriteFrameByName("two.png");
    SpriteFrame* three = cache->getSpriteFrameByName("three.png");
    ASSERT_TRUE(one && two && three) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(one->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(two->getTexture()->getPixelsWide(), 8);
    // Asking the texture cache for the path returns the object the frame already holds, so the
    // image is in memory once.
    EXPECT_EQ(one->getTexture(), TextureCache::current()->addImage(dir / "red.png"));
    EXPECT_TRUE(three->getTexture()->isPlaceholder());
    EXPECT_FALSE(log.lines.empty());  // the missing image and the missing sheet
    cache->removeSpriteFrames();
}

// A browser page downloads the later screens' images after the sheets' frame lists are read: a
// sheet whose image is on its way waits without a word (no missing file logged, nothing cached
// as failed), and its frames are there the first time they are asked for once it has arrived.
TEST_F(SheetPixelsTest, ASheetWhoseImageIsArrivingLoadsOnceItIsIn) {
    // Plays the page's part in the download: a path counts as arriving for as long as it is in
    // `files`, which the test fills and clears by hand.
    struct Arriving : AssetArrivals {
        std::set<std::string> files;
        bool isReady(const std::string&) const override { return true; }
        float progress(const std::string&) const override { return 1.f; }
        void want(const std::string&) override {}
        bool isArriving(const std::string& path) const override { return files.count(path) != 0; }
    };
    TempDir dir;
    FileUtils* fu = FileUtils::getInstance();
    const std::string oldRoot = fu->getAssetRoot();
    const std::filesystem::path sd = std::filesystem::path(dir.path()) / "SD";
    fu->setAssetRoot(dir.path());
    auto owned = std::make_unique<Arriving>();
    // Kept because ownership moves to FileUtils below while the test still has to change `files`;
    // not to be used after the arrivals are replaced.
    Arriving* page = owned.get();
    page->files = {"SD/late.png"};
    fu->setArrivals(std::move(owned));
    std::filesystem::create_directories(sd);
    ValueMap root = sheet(2, {{"frame", "{{0,0},{2,2}}"}, {"offset", "{0,0}"}, {"sourceSize", "{2,2}"}});
    root["metadata"].asValueMap()["textureFileName"] = Value("late.png");
    ASSERT_TRUE(fu->writeValueMapToFile(root, (sd / "late.plist").string()));

    auto* cache = SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    LogCapture log;
    cache->addSpriteFramesWithFile("late.plist");
    EXPECT_FALSE(cache->hasSpriteFrame("a/b.png"));
    // Null while the image is on its way. This attempt must not be remembered as a failure, or the
    // lookup further down would find no frame.
    EXPECT_EQ(TextureCache::current()->addImage("late.png"), nullptr);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xff0000ff);
    ASSERT_EQ(IMG_SavePNG(s, (sd / "late.png").c_str()), 0);
    SDL_FreeSurface(s);
    // Cleared only once the file is on disk; in the other order the image would for a moment be
    // neither arriving nor present.
    page->files.clear();
    // The sheet is not added again: this lookup by name is what finishes loading the waiting
    // sheet.
    SpriteFrame* frame = cache->getSpriteFrameByName("a/b.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->getTexture()->isPlaceholder());
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 4);
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);

    cache->removeSpriteFrames();
    TextureCache::current()->removeAllTextures();
    // FileUtils is shared by the whole program, so the arrivals and the asset root are put back
    // for the tests that follow.
    fu->setArrivals(nullptr);
    fu->setAssetRoot(oldRoot);
}

TEST_F(SheetPixelsTest, MissingFrameShowsThePlaceholderAndLogsOnce) {
    LogCapture log;
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_EQ(cache->getSpriteFrameByName("no_such_frame.png"), nullptr);
    Sprite* s = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    // Two requests for the same name, the lookup and the sprite, share one log line.
    EXPECT_EQ(log.lines.size(), 1u);
    s->setPosition(32, 32);
    drawRoot(s);
    Pixel p = at(28, 36);
    EXPECT_TRUE(p.r > 200 && p.b > 200 && p.g < 50) << "placeholder is magenta";
}

}  // namespace
}  // namespace rv::test
