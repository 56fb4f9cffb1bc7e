// Images read from files: one copy in memory (the pixels go once the device has them and come back
// from the file when needed again), the size limit checked from the header, and the opaque and
// transparent parts the renderer relies on.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "RenderFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace rv::test {
namespace {

// A w x h PNG of one colour (alpha `a`), with a fully transparent border of `margin` pixels.
void writePng(const std::string& path, int w, int h, uint8_t a = 255, int margin = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < w; ++x) {
            bool inside = x >= margin && y >= margin && x < w - margin && y < h - margin;
            uint8_t* p = row + size_t(x) * 4;
            p[0] = 200, p[1] = 40, p[2] = 10, p[3] = inside ? a : 0;
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

class TextureFileTest : public RenderFixture {
protected:
    TempDir dir;
    TextureCache cache;
};

TEST_F(TextureFileTest, ImagesBeyondTheLimitAreRefusedFromTheirHeaderWithOneLine) {
    const struct {
        int w, h;
        bool accepted;
    } cases[] = {{Texture2D::kMaxSide, 1, true}, {Texture2D::kMaxSide + 1, 1, false}, {1, Texture2D::kMaxSide + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::string path = dir / ("img" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
        writePng(path, c.w, c.h);
        LogCapture log;
        Texture2D* t = cache.addImage(path);
        if (c.accepted) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->getPixelsWide(), c.w);
            EXPECT_TRUE(log.lines.empty());
            continue;
        }
        EXPECT_EQ(t, nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("larger than 8192 x 8192"), std::string::npos) << log.lines[0];
        // Asked again (a sprite of it): no second line, and the placeholder in its place.
        TextureCache::setCurrent(&cache);
        Sprite* s = Sprite::create(path);
        TextureCache::setCurrent(nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->getTexture()->isPlaceholder());
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(TextureFileTest, PixelsGoOnceUploadedAndComeBackFromTheFileForANewRenderer) {
    const std::string path = dir / "red.png";
    writePng(path, 16, 16);
    Texture2D* t = cache.addImage(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 16);
    EXPECT_FALSE(t->hasPixelsInMemory());  // the header told the size; nothing decoded yet

    RefPtr<Sprite> sprite(Sprite::createWithTexture(t));
    sprite->setPosition(32, 32);
    drawRoot(sprite.get());
    EXPECT_TRUE(near(at(32, 32), 200, 40, 10));
    EXPECT_FALSE(t->hasPixelsInMemory());
    EXPECT_TRUE(t->isResident());

    // A lost context: the device copy goes with the renderer; the next one decodes the file again.
    renderer.reset();
    EXPECT_FALSE(t->isResident());
    SetUp();
    drawRoot(sprite.get());
    EXPECT_TRUE(near(at(32, 32), 200, 40, 10));
    EXPECT_EQ(renderer->getUploadCount(), 1);
}

TEST_F(TextureFileTest, DecodingFindsOpaqueImagesAndTheirTransparentMargins) {
    const struct {
        uint8_t alpha;
        int margin;
        bool opaque;
    } cases[] = {{255, 0, true}, {128, 0, false}, {255, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + " margin " + std::to_string(c.margin));
        const std::string path = dir / "m.png";
        writePng(path, 20, 12, c.alpha, c.margin);
        Texture2D::Decoded d = Texture2D::decodeFile(path);
        ASSERT_TRUE(d.error.empty()) << d.error;
        EXPECT_EQ(d.opaque, c.opaque);
        EXPECT_EQ(d.contentX0, c.margin);
        EXPECT_EQ(d.contentY0, c.margin);
        EXPECT_EQ(d.contentX1, 20 - c.margin);
        EXPECT_EQ(d.contentY1, 12 - c.margin);
    }
}

// A quad cropped to the content of its texture covers the same pixels as the whole quad would.
TEST_F(TextureFileTest, AQuadCroppedToItsContentDrawsWhatTheWholeQuadDraws) {
    const std::string path = dir / "framed.png";
    writePng(path, 32, 32, 255, 8);
    Texture2D* t = cache.addImage(path);
    ASSERT_NE(t, nullptr);
    RefPtr<Sprite> sprite(Sprite::createWithTexture(t));
    sprite->setPosition(32, 32);
    sprite->setRotation(90.f);
    drawRoot(sprite.get());
    EXPECT_TRUE(near(at(32, 32), 200, 40, 10));
    EXPECT_TRUE(near(at(26, 38), 200, 40, 10));
    EXPECT_TRUE(near(at(20, 20), 0, 0, 0));  // the transparent margin leaves the black clear colour
    EXPECT_TRUE(near(at(45, 45), 0, 0, 0));

    // Content in two opposite corners only: drawn as the parts over them, both still in place.
    RefPtr<Texture2D> sparse(Texture2D::createWithImageData(
        [&] {
            const std::string two = dir / "corners.png";
            writePng(two, 48, 48, 0);
            SDL_Surface* s = IMG_Load(two.c_str());
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    if ((x < 6 && y < 6) || (x >= 42 && y >= 42))
                        static_cast<uint8_t*>(rgba->pixels)[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3] = 255;
            IMG_SavePNG(rgba, two.c_str());
            SDL_FreeSurface(rgba);
            FILE* f = std::fopen(two.c_str(), "rb");
            std::vector<uint8_t> bytes;
            for (int ch; f && (ch = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(ch));
            if (f) std::fclose(f);
            return bytes;
        }(),
        "corners.png"));
    ASSERT_NE(sparse, nullptr);
    RefPtr<Sprite> corners(Sprite::createWithTexture(sparse.get()));
    corners->setPosition(32, 32);
    drawRoot(corners.get());
    EXPECT_TRUE(near(at(10, 53), 200, 40, 10));  // the texture's top left
    EXPECT_TRUE(near(at(53, 10), 200, 40, 10));  // its bottom right
    EXPECT_TRUE(near(at(32, 32), 0, 0, 0));
    EXPECT_EQ(renderer->getQuadCount(), 1);  // one sprite, however many parts it went out as
}

// A 256 x 256 image whose only visible pixels are a patterned 50 x 40 box at (150, 20), with soft
// edges, and whose clear pixels carry colour (filtering at the content's edge mixes it in).
std::vector<uint8_t> boxedPicture(bool visible = true) {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &px[size_t(y * 256 + x) * 4];
            p[0] = uint8_t(x * 5 + y), p[1] = uint8_t(y * 7), p[2] = uint8_t((x ^ y) * 3);
            const bool inside = visible && x >= 150 && x < 200 && y >= 20 && y < 60;
            const bool edge = x == 150 || x == 199 || y == 20 || y == 59;
            p[3] = inside ? (edge ? 90 : 255) : 0;
        }
    return px;
}

void writePixelsPng(const std::string& path, std::vector<uint8_t> px, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// Only the content box and its clear ring are kept in memory and on the device; the sprite still
// speaks of the whole image, so it draws exactly what the whole image (made from the same pixels,
// kept whole) draws, however it is placed, scaled, turned or cut.
TEST_F(TextureFileTest, AnImageKeepsOnlyItsContentBoxAndDrawsAsTheWholeImage) {
    const std::string path = dir / "boxed.png";
    writePixelsPng(path, boxedPicture(), 256, 256);
    Texture2D* file = cache.addImage(path);
    ASSERT_NE(file, nullptr);
    RefPtr<Texture2D> whole(Texture2D::createWithPixels(256, 256, boxedPicture()));
    EXPECT_EQ(file->getPixels().size(), size_t(52 * 42 * 4));
    int sx, sy, sw, sh;
    file->getStoredRect(&sx, &sy, &sw, &sh);
    EXPECT_EQ(sx, 149);
    EXPECT_EQ(sy, 19);
    EXPECT_EQ(sw, 52);
    EXPECT_EQ(sh, 42);
    EXPECT_EQ(file->getPixelsWide(), 256);
    EXPECT_EQ(file->getPixelsHigh(), 256);

    struct Case {
        const char* name;
        Rect rect;  // of the texture, in pixels; empty for all of it
        float x, y, scale, rotation;
        bool flipped;
    };
    const Case cases[] = {
        {"the whole image, small", Rect(), 20, 10, 0.2f, 0, false},
        {"the content at one to one", Rect(140, 10, 70, 60), 32, 32, 1, 0, false},
        {"a cut through the content, enlarged", Rect(160, 30, 30, 20), 31.3f, 30.7f, 1.7f, 0, false},
        {"turned and shrunk", Rect(145, 15, 60, 50), 32.4f, 31.1f, 0.83f, 33, false},
        {"flipped, a quarter turn", Rect(140, 10, 70, 60), 32, 32, 0.9f, 90, true},
        {"beside the content: nothing", Rect(0, 100, 60, 60), 32, 32, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> frames[2];
        Texture2D* textures[2] = {file, whole.get()};
        for (int i = 0; i < 2; ++i) {
            RefPtr<Sprite> s(c.rect.size.width > 0 ? Sprite::createWithTexture(textures[i], c.rect)
                                                   : Sprite::createWithTexture(textures[i]));
            s->setPosition(c.x, c.y);
            s->setScale(c.scale);
            s->setRotation(c.rotation);
            s->setFlippedX(c.flipped);
            drawRoot(s.get());
            frames[i] = frame;
        }
        ASSERT_EQ(frames[0].size(), frames[1].size());
        // Every pixel the stored box draws is the whole image's. Turned, the whole image also
        // draws a fringe the box leaves out: a quad is cut at the content's edge, and beyond it
        // the filter still reaches half a texel in (as before the box was kept alone).
        size_t differing = 0, drawnByWhole = 0, drawnByBox = 0;
        for (size_t k = 0; k < frames[0].size(); k += 4) {
            const bool box = frames[0][k] | frames[0][k + 1] | frames[0][k + 2];
            const bool all = frames[1][k] | frames[1][k + 1] | frames[1][k + 2];
            drawnByBox += box, drawnByWhole += all;
            differing += box && std::memcmp(&frames[0][k], &frames[1][k], 4) != 0;
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_GE(drawnByBox, drawnByWhole * 9 / 10);
        if (c.rect.origin.x != 0 && c.rect.origin.y < 100) {
            EXPECT_GT(drawnByBox, 100u);  // the comparison saw content
        } else if (c.rect.origin.y >= 100) {
            EXPECT_EQ(drawnByWhole, 0u);
        }
    }
}

// The margins are worth leaving out only when they are large: a sheet with thin ones keeps the
// whole image; one with nothing visible keeps a single clear pixel and draws nothing.
TEST_F(TextureFileTest, ThinMarginsKeepTheWholeImageAndAnEmptyOneKeepsAPixel) {
    const std::string thin = dir / "thin.png", empty = dir / "empty.png";
    writePng(thin, 256, 256, 255, 8);  // 7 % margins
    writePixelsPng(empty, boxedPicture(false), 256, 256);
    const struct {
        std::string path;
        int x, y, w, h;
    } cases[] = {{thin, 0, 0, 256, 256}, {empty, 0, 0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Texture2D* t = cache.addImage(c.path);
        ASSERT_NE(t, nullptr);
        RefPtr<Sprite> s(Sprite::createWithTexture(t));
        s->setPosition(32, 32);
        s->setScale(0.2f);
        drawRoot(s.get());
        int sx, sy, sw, sh;
        t->getStoredRect(&sx, &sy, &sw, &sh);
        EXPECT_EQ(sx, c.x);
        EXPECT_EQ(sy, c.y);
        EXPECT_EQ(sw, c.w);
        EXPECT_EQ(sh, c.h);
        EXPECT_FALSE(t->hasFailed());
    }
    EXPECT_TRUE(near(at(32, 32), 0, 0, 0));  // the empty image left the clear colour
}

}  // namespace
}  // namespace rv::test
