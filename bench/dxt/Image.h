// RGBA8 images for the bench: read from PNG, written to PNG, compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace texbench {

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
};

// Empty (w == 0) with a line on stderr when the file cannot be read.
Image loadImage(const std::string& path);
bool savePng(const Image& image, const std::string& path);

// Peak signal to noise ratio of b against a, in dB (99 when equal): `rgb` over the colour as it
// shows, composited over black (colour x alpha), `alpha` over the alpha channel.
struct Psnr {
    double rgb, alpha;
};
Psnr psnr(const Image& a, const Image& b);

// The rectangle (clamped to the image) composited over an opaque grey, as the eye would judge it
// on the dark menu.
Image cropOver(const Image& src, int x, int y, int w, int h, uint8_t grey);
// |a - b| per channel times `gain`, opaque: where an encoder's error sits.
Image difference(const Image& a, const Image& b, int gain);
// Images side by side, each scaled by `zoom` (nearest), separated by a 4-pixel white gap.
Image sideBySide(const std::vector<Image>& parts, int zoom);

}  // namespace texbench
