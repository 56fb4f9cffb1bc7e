// The game's image files decode straight to RGBA: every PNG colour type the art tools write
// (palette with transparency, grey with alpha, 16-bit samples, plain RGB) and WebP lossless and
// lossy, to the exact straight-alpha pixels SDL_image gives for the same files; damaged files give
// one clear reason; sizes beyond the limit are refused from the header alone.
#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using rv::ImageDecoder;

std::vector<uint8_t> seed(const std::string& name) {
    std::ifstream in(std::string(RV_IMAGE_SAMPLES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What SDL_image makes of the same bytes, as RGBA32: the pixels the game drew before it decoded
// PNG and WebP itself.
std::vector<uint8_t> throughSdlImage(const std::vector<uint8_t>& bytes, int* w, int* h) {
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!s) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    std::vector<uint8_t> out;
    *w = rgba->w, *h = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.insert(out.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

TEST(ImageDecoder, EveryFormatGivesTheSamePixelsAsSdlImage) {
    ImageDecoder::prepare();
    const struct {
        const char* file;
        int width, height;
    } cases[] = {
        {"palette_trns.png", 4, 3}, {"grey_alpha_16.png", 3, 2}, {"rgb.png", 5, 2},
        {"lossless.webp", 4, 3},    {"lossy.webp", 8, 8},        {"lossy_alpha.webp", 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = seed(c.file);
        ASSERT_FALSE(bytes.empty());
        int hw = -1, hh = -1;
        std::string error;
        ASSERT_TRUE(ImageDecoder::headerSize(bytes.data(), bytes.size(), &hw, &hh, &error)) << error;
        EXPECT_EQ(hw, c.width);
        EXPECT_EQ(hh, c.height);
        const ImageDecoder::Image image = ImageDecoder::decode(bytes.data(), bytes.size());
        ASSERT_EQ(image.error, "");
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        int sw = 0, sh = 0;
        const std::vector<uint8_t> expected = throughSdlImage(bytes, &sw, &sh);
        ASSERT_EQ(image.pixels.size(), expected.size());
        EXPECT_EQ(std::vector<uint8_t>(image.pixels.data(), image.pixels.data() + image.pixels.size()), expected);
    }
    // The palette's transparency chunk: entry 1 half, entry 2 fully transparent, entry 3 opaque.
    const std::vector<uint8_t> bytes = seed("palette_trns.png");
    const ImageDecoder::Image p = ImageDecoder::decode(bytes.data(), bytes.size());
    ASSERT_EQ(p.pixels.size(), 48u);
    const uint8_t* px = p.pixels.data();
    EXPECT_EQ(std::vector<uint8_t>(px, px + 16), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                                                        250, 200, 80, 255}));
}

TEST(ImageDecoder, DamagedFilesGiveOneReasonAndOversizedOnesAreRefusedFromTheHeader) {
    ImageDecoder::prepare();
    const std::vector<uint8_t> png = seed("palette_trns.png"), webp = seed("lossy_alpha.webp");
    // A lossless WebP states its size in its first four bytes of bits: 14 of width - 1, 14 of
    // height - 1.
    std::vector<uint8_t> wide = seed("lossless.webp");
    ASSERT_GE(wide.size(), 25u);
    uint32_t bits = uint32_t(wide[21]) | uint32_t(wide[22]) << 8 | uint32_t(wide[23]) << 16 | uint32_t(wide[24]) << 24;
    bits = (bits & ~0x3FFFu) | 8999u;
    for (int i = 0; i < 4; ++i) wide[21 + size_t(i)] = uint8_t(bits >> (8 * i));
    auto cut = [](std::vector<uint8_t> b, size_t keep) {
        b.resize(keep);
        return b;
    };
    auto edited = [](std::vector<uint8_t> b, size_t at, std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "empty"},
        {"PNG cut inside the image data", cut(png, png.size() - 20), "cannot decode image"},
        {"PNG without its header chunk", cut(png, 16), "header chunk"},
        {"PNG 9000 pixels wide", edited(png, 16, {0, 0, 0x23, 0x28}), "larger than 8192 x 8192"},
        {"PNG with a damaged palette", edited(png, 41, {0x00}), "cannot decode image"},
        {"WebP cut short", cut(webp, webp.size() - 30), "WebP data is truncated"},
        {"WebP header only", cut(webp, 20), "WebP without a readable header"},
        {"WebP whose frames disagree with its canvas", edited(webp, 24, {0x27, 0x23, 0x00}), "WebP without a readable header"},
        {"WebP 9000 pixels wide", wide, "image of 9000 x 3 is larger than 8192 x 8192"},
        {"not an image", std::vector<uint8_t>(64, 'x'), "not a PNG, WebP, JPEG or TIFF file"},
        {"a damaged SVG document", {'<', 's', 'v', 'g', 0xE4, 'I', 'F', '\r', 'F', '\n'}, "not a PNG, WebP, JPEG or TIFF file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageDecoder::Image image = ImageDecoder::decode(c.bytes.data(), c.bytes.size());
        EXPECT_NE(image.error.find(c.reason), std::string::npos) << image.error;
        EXPECT_EQ(image.error.find('\n'), std::string::npos);
        EXPECT_TRUE(image.pixels.empty());
    }
}

}  // namespace
