#include "engine/render/SlicedImageDecode.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace rv {

struct SlicedImageDecode::Webp {
    WebPDecoderConfig config;
    WebPIDecoder* decoder = nullptr;
    ~Webp() {
        if (decoder) WebPIDelete(decoder);
    }
};

SlicedImageDecode::SlicedImageDecode(PixelBuffer file) : _file(std::move(file)) {}

SlicedImageDecode::~SlicedImageDecode() = default;

void SlicedImageDecode::fail(std::string error) {
    _webp.reset();
    _image = ImageDecoder::Image();
    _image.error = std::move(error);
    _done = true;
}

// The header is checked as decode() checks it; a WebP still image then gets its pixel block and
// an incremental decoder writing into it, anything else is decoded whole here.
void SlicedImageDecode::begin() {
    _begun = true;
    const uint8_t* bytes = _file.data();
    const size_t count = _file.size();
    const bool webp = count >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0;
    if (!webp || count > size_t(INT32_MAX)) {
        _image = ImageDecoder::decode(bytes, count);
        _done = true;
        return;
    }
    int w = 0, h = 0;
    std::string error;
    if (!ImageDecoder::headerSize(bytes, count, &w, &h, &error)) return fail(std::move(error));
    auto webpState = std::make_unique<Webp>();
    WebPDecoderConfig& config = webpState->config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes, count, &config.input) != VP8_STATUS_OK)
        return fail("cannot decode image: broken WebP header");
    if (config.input.has_animation) return fail("cannot decode image: animated WebP is not a still image");
    w = config.input.width, h = config.input.height;
    const size_t size = size_t(w) * size_t(h) * 4;
    _image.pixels = PixelBuffer::allocate(size);
    if (_image.pixels.empty()) return fail("cannot decode image: out of memory");
    _image.width = w, _image.height = h;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = _image.pixels.block();
    config.output.u.RGBA.stride = w * 4;
    config.output.u.RGBA.size = size;
    webpState->decoder = WebPIDecode(nullptr, 0, &config);
    if (!webpState->decoder) return fail("cannot decode image: out of memory");
    _webp = std::move(webpState);
}

bool SlicedImageDecode::step(size_t pixels) {
    if (_done) return true;
    if (!_begun) {
        begin();
        if (_done) {
            _rows = _image.height;
            return true;
        }
    }
    const size_t rows = std::max<size_t>(1, pixels / size_t(_image.width));
    // Until a row shows what rows cost here (a header, a long row), the file's average.
    const double perRow = _bytesPerRow > 0.0 ? _bytesPerRow : double(_file.size()) / double(_image.height);
    size_t bytes = size_t(perRow * double(rows));
    bytes = std::clamp(bytes, kFewestBytes, kMostBytes);
    // Lossy data resumes at the macroblock it stopped in, so it can be handed over a few bytes at
    // a time until the rows asked for are in: a stretch of transparent rows, a few bytes for a
    // hundred of them, then never comes in one go. (Lossless data resumes further back.)
    const bool lossy = _webp->config.input.format == 1;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    int lastRow = _rows;
    for (size_t left = bytes; left > 0 && status == VP8_STATUS_SUSPENDED && _fed < _file.size();) {
        const size_t part = lossy ? std::min(left, kLossyPartBytes) : left;
        left -= part;
        _fed = std::min(_file.size(), _fed + part);
        // The file is all in memory: the decoder reads the part handed so far in place, no copy.
        status = WebPIUpdate(_webp->decoder, _file.data(), _fed);
        WebPIDecGetRGB(_webp->decoder, &lastRow, nullptr, nullptr, nullptr);
        if (size_t(std::max(0, lastRow - _rows)) >= rows) break;
    }
    if (lastRow > _rows) {
        _bytesPerRow = double(_fed - _fedAtRows) / double(lastRow - _rows);
        _rows = lastRow;
        _fedAtRows = _fed;
    } else {
        _bytesPerRow = 0.0;
    }
    if (status == VP8_STATUS_OK) {
        _webp.reset();
        _rows = _image.height;
        _done = true;
    } else if (status != VP8_STATUS_SUSPENDED) {
        fail("cannot decode image: WebP data is corrupt");
    } else if (_fed == _file.size()) {
        fail("cannot decode image: WebP data is truncated");
    }
    return _done;
}

ImageDecoder::Image SlicedImageDecode::finish() {
    while (!step(size_t(1) << 30)) {
    }
    _file = PixelBuffer();
    return std::move(_image);
}

}  // namespace rv
