#include "WebpFile.h"

#include <webp/decode.h>
#include <webp/encode.h>

namespace artgen {
namespace {

int appendBytes(const uint8_t* data, size_t size, const WebPPicture* picture) {
    static_cast<std::string*>(picture->custom_ptr)->append(reinterpret_cast<const char*>(data), size);
    return 1;
}

std::string encode(const std::vector<unsigned char>& rgba, int width, int height, const WebPConfig& config) {
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4 || !WebPValidateConfig(&config))
        return {};
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return {};
    // ARGB in, so the encoder makes its own YUV with the config's sharp conversion.
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    std::string out;
    picture.writer = appendBytes;
    picture.custom_ptr = &out;
    const bool ok = WebPPictureImportRGBA(&picture, rgba.data(), width * 4) && WebPEncode(&config, &picture);
    WebPPictureFree(&picture);
    return ok ? out : std::string();
}

}  // namespace

std::string encodeWebpLossless(const std::vector<unsigned char>& rgba, int width, int height) {
    WebPConfig config;
    // Level 7 of 0-9 (method 4, quality 90): within 2 % of the smallest files at a third of the
    // time the slowest levels take on a large sheet.
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 7)) return {};
    config.exact = 1;
    config.thread_level = 0;
    return encode(rgba, width, height, config);
}

std::string encodeWebpLossy(const std::vector<unsigned char>& rgba, int width, int height, float quality) {
    WebPConfig config;
    if (!WebPConfigPreset(&config, WEBP_PRESET_DRAWING, quality)) return {};
    config.method = 6;
    config.use_sharp_yuv = 1;  // keeps thin bright strokes from bleeding into their dark outline
    config.alpha_compression = 1;
    config.alpha_quality = 100;
    config.alpha_filtering = 2;
    config.exact = 0;
    config.thread_level = 0;
    return encode(rgba, width, height, config);
}

std::vector<unsigned char> decodeWebp(const std::string& bytes, int* width, int* height) {
    int w = 0, h = 0;
    uint8_t* pixels = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h);
    if (!pixels) return {};
    std::vector<unsigned char> out(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    WebPFree(pixels);
    *width = w;
    *height = h;
    return out;
}

}  // namespace artgen
