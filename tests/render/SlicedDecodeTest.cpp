// Images decoded a slice at a time, as the page's cover decodes the first screens between its
// tasks: the same pixels as a decode at once for every format the game ships (lossless WebP with
// alpha, lossy WebP with and without alpha, PNG), truly in parts (a step decodes about the pixels
// it is asked for, over a transparent stretch as over a busy one), damaged files refused with one
// reason; and through the texture cache, images whose slices are all done are in memory, and a
// screen that wants an image before its turn takes it whole, the slices so far kept.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SlicedImageDecode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/Python.h"
#include "support/TempDir.h"

namespace rv {
namespace {

constexpr int kW = 301, kH = 217;

// A picture with something of everything: gradients, hard edges, a soft and a clear margin, and
// (with alpha) a clear band across the middle, a few bytes a row.
std::vector<uint8_t> picture(bool alpha) {
    std::vector<uint8_t> px(size_t(kW) * kH * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = &px[(size_t(y) * kW + x) * 4];
            p[0] = uint8_t(x * 255 / kW);
            p[1] = uint8_t((x / 16 + y / 16) % 2 ? 200 : 40);
            p[2] = uint8_t(y * 255 / kH ^ (noise >> 28));
            p[3] = !alpha ? 255 : x < 20 || (y > 80 && y < 140) ? 0 : x < 60 ? uint8_t((x - 20) * 6) : 255;
        }
    return px;
}

std::vector<uint8_t> webp(bool lossless, bool alpha) {
    const std::vector<uint8_t> px = picture(alpha);
    uint8_t* out = nullptr;
    const size_t n = lossless ? WebPEncodeLosslessRGBA(px.data(), kW, kH, kW * 4, &out)
                              : WebPEncodeRGBA(px.data(), kW, kH, kW * 4, 80.f, &out);
    std::vector<uint8_t> bytes(out, out + n);
    WebPFree(out);
    return bytes;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

PixelBuffer copyOf(const std::vector<uint8_t>& bytes) {
    PixelBuffer b = PixelBuffer::allocate(bytes.size());
    std::copy(bytes.begin(), bytes.end(), b.block());
    return b;
}

std::vector<uint8_t> pixelsOf(const ImageDecoder::Image& image) {
    return std::vector<uint8_t>(image.pixels.data(), image.pixels.data() + image.pixels.size());
}

struct Sample {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<Sample> samples() {
    return {{"lossless with alpha", webp(true, true)},
            {"lossy with alpha", webp(false, true)},
            {"lossy", webp(false, false)},
            {"png", bytesOf(test::readFile(std::string(RUVANTA_SAMPLES_DIR) + "/bmfont-lato/lato.png"))}};
}

TEST(SlicedImageDecode, EverySliceSizeGivesThePixelsOfADecodeAtOnce) {
    ImageDecoder::prepare();
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        ASSERT_GT(s.bytes.size(), 1000u);
        const ImageDecoder::Image whole = ImageDecoder::decode(s.bytes.data(), s.bytes.size());
        ASSERT_EQ(whole.error, "");
        const bool isWebp = std::string(s.name) != "png";
        for (size_t rows : {size_t(4), size_t(40), size_t(100000)}) {
            SCOPED_TRACE(rows);
            SlicedImageDecode d(copyOf(s.bytes));
            int steps = 1, most = 0;
            for (int before = 0; !d.step(rows * kW); ++steps, before = d.rowsDecoded())
                most = std::max(most, d.rowsDecoded() - before);
            // A WebP comes a few rows a step, about as many as asked for; anything else decodes in
            // its first step.
            if (!isWebp) {
                EXPECT_EQ(steps, 1);
            } else if (rows == 4) {
                EXPECT_GT(steps, kH / 32);
                EXPECT_LE(most, kH / 4);
            }
            EXPECT_EQ(d.rowsDecoded(), whole.height);
            const ImageDecoder::Image image = d.finish();
            ASSERT_EQ(image.error, "");
            EXPECT_EQ(image.width, whole.width);
            EXPECT_EQ(image.height, whole.height);
            EXPECT_EQ(pixelsOf(image), pixelsOf(whole));
        }
        // Left half-way, finish() decodes the rest.
        SlicedImageDecode half(copyOf(s.bytes));
        for (int i = 0; i < 5; ++i) half.step(4 * kW);
        EXPECT_EQ(pixelsOf(half.finish()), pixelsOf(whole));
    }
}

TEST(SlicedImageDecode, DamagedFilesGiveOneReason) {
    ImageDecoder::prepare();
    const std::vector<uint8_t> lossy = webp(false, true), lossless = webp(true, true);
    auto decodeSliced = [](std::vector<uint8_t> bytes) {
        SlicedImageDecode d(copyOf(bytes));
        while (!d.step(4 * kW)) {
        }
        return d.finish();
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"lossy cut short", {lossy.begin(), lossy.begin() + long(lossy.size() / 2)}, "truncated"},
        {"lossless cut short", {lossless.begin(), lossless.begin() + long(lossless.size() / 2)}, "truncated"},
        {"header only", {lossy.begin(), lossy.begin() + 20}, "WebP"},
        {"not an image", std::vector<uint8_t>(5000, 0x41), "not a PNG, WebP, JPEG or TIFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageDecoder::Image image = decodeSliced(c.bytes);
        EXPECT_NE(image.error.find(c.reason), std::string::npos) << image.error;
        EXPECT_TRUE(image.pixels.empty());
    }
    // Bytes garbled inside the image data: refused or decoded, never more than the block.
    std::vector<uint8_t> garbled = lossless;
    for (size_t i = 40; i < garbled.size(); i += 7) garbled[i] ^= 0x5A;
    const ImageDecoder::Image image = decodeSliced(garbled);
    EXPECT_TRUE(image.error.empty() ? image.pixels.size() == size_t(kW) * kH * 4 : image.pixels.empty());
}

class SlicedTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = FileUtils::getInstance();
        savedRoot = files->getAssetRoot();
        files->setAssetRoot(assets.path());
        for (int i = 0; i < 3; ++i) {
            const std::vector<uint8_t> bytes = webp(i != 1, true);
            test::writeFile(assets / names[i], std::string(bytes.begin(), bytes.end()));
        }
        cache = TextureCache::current();
        cache->setDecodeWorkers(1);
    }
    void TearDown() override {
        cache->releaseImages(&owner);
        cache->removeAllTextures();
        cache->setDecodeWorkers(0);
        files->setAssetRoot(savedRoot);
    }
    std::vector<uint8_t> wholePixels(const std::string& name) {
        const Texture2D::Decoded d = Texture2D::decodeFile(assets / name);
        return std::vector<uint8_t>(d.pixels.data(), d.pixels.data() + d.pixels.size());
    }
    std::vector<uint8_t> pixels(const std::string& name) {
        const PixelBuffer& p = cache->getTextureForKey(name)->getPixels();
        return std::vector<uint8_t>(p.data(), p.data() + p.size());
    }

    test::TempDir assets;
    FileUtils* files = nullptr;
    std::string savedRoot;
    TextureCache* cache = nullptr;
    const int owner = 0;
    const std::vector<std::string> names = {"a.png", "b.png", "c.png"};
};

TEST_F(SlicedTextureTest, ImagesComeInOnlyAsTheirSlicesAreDecoded) {
    cache->useImagesInSlices(&owner, names);
    for (const std::string& n : names) {
        ASSERT_NE(cache->getTextureForKey(n), nullptr) << n;
        EXPECT_FALSE(cache->isImageResident(n)) << n;
    }
    int slices = 1;
    while (cache->decodeSlice(0.0)) ++slices;
    // Each slice hands over a few kilobytes at most: each image took several.
    EXPECT_GT(slices, 3 * 2);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(cache->isImageResident(n));
        EXPECT_TRUE(cache->getTextureForKey(n)->hasPixelsInMemory());
        EXPECT_EQ(pixels(n), wholePixels(n));
    }
    EXPECT_FALSE(cache->decodeSlice(1.0));
}

TEST_F(SlicedTextureTest, AScreenThatWantsTheImagesFirstTakesThemWholeAndNothingIsLost) {
    cache->useImagesInSlices(&owner, names);
    ASSERT_TRUE(cache->decodeSlice(0.0));  // the first image part-way
    test::LogCapture log;
    const int screen = 0;
    cache->useImages(&screen, {names[0], names[2]});
    EXPECT_TRUE(cache->isImageResident(names[0]));
    EXPECT_TRUE(cache->isImageResident(names[2]));
    EXPECT_EQ(pixels(names[0]), wholePixels(names[0]));
    EXPECT_EQ(pixels(names[2]), wholePixels(names[2]));
    // What the screen did not ask for is still sliced, to the end.
    EXPECT_FALSE(cache->isImageResident(names[1]));
    while (cache->decodeSlice(0.0)) {
    }
    EXPECT_EQ(pixels(names[1]), wholePixels(names[1]));
    EXPECT_TRUE(log.lines.empty());
    cache->releaseImages(&screen);
}

TEST_F(SlicedTextureTest, AFileThatIsGoneOrDamagedIsLoggedOnceAndDrawsThePlaceholder) {
    test::writeFile(assets / names[1], test::readFile(assets / names[1]).substr(0, 300));
    cache->useImagesInSlices(&owner, names);
    test::LogCapture log;
    while (cache->decodeSlice(0.0)) {
    }
    EXPECT_TRUE(cache->getTextureForKey(names[1])->hasFailed());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("truncated"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("b.png"), std::string::npos) << log.lines[0];
    EXPECT_EQ(pixels(names[0]), wholePixels(names[0]));
}

}  // namespace
}  // namespace rv
