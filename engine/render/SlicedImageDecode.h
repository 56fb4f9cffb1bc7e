#pragma once
// One image file decoded a part at a time, for a thread that must never be held long (a page's
// main thread, between its tasks): WebP through libwebp's incremental decoder, handed the file a
// few kilobytes at a time and writing the RGBA rows into the block they then stay in, as
// ImageDecoder::decode does at once; the pixels are the same. Any other format decodes whole in
// its first step.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelBuffer.h"

namespace rv {

class SlicedImageDecode {
public:
    // Takes the whole file's bytes.
    explicit SlicedImageDecode(PixelBuffer file);
    ~SlicedImageDecode();
    SlicedImageDecode(const SlicedImageDecode&) = delete;
    SlicedImageDecode& operator=(const SlicedImageDecode&) = delete;

    // Decodes on with up to `bytes` more of the file; true once the image is done (or has failed).
    bool step(size_t bytes);
    bool isDone() const { return _done; }
    // Decodes what is left, then hands the image (or why not) over, once.
    ImageDecoder::Image finish();

private:
    void begin();
    void fail(std::string error);

    PixelBuffer _file;
    size_t _fed = 0;
    bool _begun = false;
    bool _done = false;
    ImageDecoder::Image _image;
    struct Webp;
    std::unique_ptr<Webp> _webp;  // while a WebP decodes
};

}  // namespace rv
