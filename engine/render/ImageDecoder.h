#pragma once
// Image file bytes to RGBA8 pixels (straight alpha, rows top to bottom, pitch width * 4).
//
// PNG and WebP, the game's own formats, decode straight into the buffer the pixels then stay in:
// libpng expands palettes, transparency, grey and 16-bit samples to RGBA row by row, and libwebp
// writes RGBA into the block it is handed, so no intermediate surface is made and nothing is
// cleared first. Any other format SDL_image reads (JPEG, TIFF, ...) goes through SDL_image and is
// converted once. The format is told by the bytes, never by the file name.
//
// Safe on any bytes: a refusal or a failure is an error text, never a crash or an allocation
// larger than the limit allows. Thread-safe once prepare() has run on the main thread.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/PixelBuffer.h"

namespace rv {

class ImageDecoder {
public:
    // The largest side accepted (the biggest texture a phone GPU takes); larger images are
    // refused from their header, before any pixel is decoded.
    static constexpr int kMaxSide = 8192;

    struct Image {
        int width = 0;
        int height = 0;
        PixelBuffer pixels;
        std::string error;  // empty on success
    };

    // The image library loads its format back ends on first use; that must not race.
    static void prepare();

    // The size a PNG, JPEG or WebP header states. False with a reason when the bytes are one of
    // those but their header is broken or a side is beyond kMaxSide; any other bytes give true
    // with a zero size (their size is checked once decoded).
    static bool headerSize(const uint8_t* bytes, size_t count, int* width, int* height, std::string* error);

    static Image decode(const uint8_t* bytes, size_t count);

private:
    static Image decodePng(const uint8_t* bytes, size_t count);
    static Image decodeWebp(const uint8_t* bytes, size_t count);
    static Image decodeOther(const uint8_t* bytes, size_t count);
};

}  // namespace rv
