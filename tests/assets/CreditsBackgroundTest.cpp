// The credits screen writes its audio-engine line in dark teal (0x33 0x5E 0x5C), 18 points, centred
// 32 points below the top, straight onto "credits_SD.png". Over the dark hall it could hardly be
// read; the built picture must give it a usable contrast where it sits.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(double r, double g, double b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

TEST(CreditsBackground, TheAudioEngineLineHasContrastWhereItSits) {
    const std::string path = std::string(RV_RESOURCES_DIR) + "/SD/credits_SD.png";
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << path;
    ASSERT_EQ(cairo_image_surface_get_width(png), 768);
    ASSERT_EQ(cairo_image_surface_get_height(png), 1024);
    cairo_surface_flush(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // The label's box: about 420 x 20 points around (384, 32) from the top.
    double darkest = 1.0, sum = 0.0;
    int n = 0;
    for (int y = 22; y < 43; ++y) {
        for (int x = 174; x < 594; ++x) {
            const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            const double l =
                luminance(((px >> 16) & 0xFF) / 255.0, ((px >> 8) & 0xFF) / 255.0, (px & 0xFF) / 255.0);
            darkest = std::min(darkest, l);
            sum += l;
            ++n;
        }
    }
    cairo_surface_destroy(png);
    const double text = luminance(0x33 / 255.0, 0x5E / 255.0, 0x5C / 255.0);
    const double mean = sum / n;
    EXPECT_GE((mean + 0.05) / (text + 0.05), 3.0) << "mean luminance " << mean;
    EXPECT_GT(darkest, text) << "a patch darker than the text itself";
}

}  // namespace
