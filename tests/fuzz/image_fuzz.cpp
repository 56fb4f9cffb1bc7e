// Fuzz target for the image decoders (PNG through libpng, WebP through libwebp, the rest through
// SDL_image) and the content scan behind them: any bytes, as an image file the game reads. A
// decode either fails with a reason or gives pixels of the size its header states, within the
// size limit, and the stored rectangle lies inside the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/ImageDecoder.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::ImageDecoder::prepare();
    int w = 0, h = 0;
    std::string error;
    const bool header = rv::ImageDecoder::headerSize(data, size, &w, &h, &error);
    if (!header && error.empty()) std::abort();  // every refusal names its reason

    const rv::Texture2D::Decoded d = rv::Texture2D::decode(data, size);
    if (!d.error.empty()) return 0;
    if (!header) std::abort();  // a refused header never decodes
    if (d.width <= 0 || d.height <= 0 || d.width > rv::ImageDecoder::kMaxSide || d.height > rv::ImageDecoder::kMaxSide)
        std::abort();
    if ((w || h) && (w != d.width || h != d.height)) std::abort();
    if (d.storedX < 0 || d.storedY < 0 || d.storedW <= 0 || d.storedH <= 0 || d.storedX + d.storedW > d.width ||
        d.storedY + d.storedH > d.height)
        std::abort();
    if (d.pixels.size() != size_t(d.storedW) * size_t(d.storedH) * 4) std::abort();
    // Every byte handed over is readable (the sanitizer catches a short buffer).
    unsigned sum = 0;
    for (size_t i = 0; i < d.pixels.size(); i += 61) sum += d.pixels.data()[i];
    return int(sum & 0);
}
