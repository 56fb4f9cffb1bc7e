// The credits screen writes its audio-engine line in dark teal (0x33 0x5E 0x5C), 18 points, centred
// 32 points below the top, straight onto "credits_SD.png". Over the dark hall it could hardly be
// read; the built picture must give it a usable contrast where it sits.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"

namespace {

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(double r, double g, double b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

TEST(CreditsBackground, TheAudioEngineLineHasContrastWhereItSits) {
    const std::string path = std::string(RV_RESOURCES_DIR) + "/SD/credits_SD.png";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    rv::ImageDecoder::prepare();
    const rv::ImageDecoder::Image image = rv::ImageDecoder::decode(bytes.data(), bytes.size());
    ASSERT_EQ(image.error, "") << path;
    ASSERT_EQ(image.width, 768);
    ASSERT_EQ(image.height, 1024);
    const uint8_t* data = image.pixels.data();
    // The label's box: about 420 x 20 points around (384, 32) from the top.
    double darkest = 1.0, sum = 0.0;
    int n = 0;
    for (int y = 22; y < 43; ++y) {
        for (int x = 174; x < 594; ++x) {
            const uint8_t* px = data + (size_t(y) * 768 + size_t(x)) * 4;
            const double l = luminance(px[0] / 255.0, px[1] / 255.0, px[2] / 255.0);
            darkest = std::min(darkest, l);
            sum += l;
            ++n;
        }
    }
    const double text = luminance(0x33 / 255.0, 0x5E / 255.0, 0x5C / 255.0);
    const double mean = sum / n;
    EXPECT_GE((mean + 0.05) / (text + 0.05), 3.0) << "mean luminance " << mean;
    EXPECT_GT(darkest, text) << "a patch darker than the text itself";
}

}  // namespace
