#pragma once
// One image file decoded a part at a time, for a thread that must never be held long (a page's
// main thread, between its tasks): WebP through libwebp's incremental decoder, handed the file a
// part at a time and writing the RGBA rows into the block they then stay in, as
// ImageDecoder::decode does at once; the pixels are the same. Any other format decodes whole in
// its first step.
//
// A step is measured in pixels, not bytes: a transparent stretch takes a few bytes a row and a
// busy one a few hundred, so the decoder is handed as many bytes as the rows before took for that
// many pixels (the file's average while no row has come yet: a header, a long row).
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

    // Decodes on by about `pixels` pixels; true once the image is done (or has failed).
    bool step(size_t pixels);
    bool isDone() const { return _done; }
    // Rows of the image decoded so far (all of them once done).
    int rowsDecoded() const { return _rows; }
    // Decodes what is left, then hands the image (or why not) over, once.
    ImageDecoder::Image finish();

private:
    void begin();
    void fail(std::string error);

    // What the decoder is handed: never less than this, never more than that, in one step.
    static constexpr size_t kFewestBytes = 256;
    static constexpr size_t kMostBytes = 256 * 1024;
    static constexpr size_t kLossyPartBytes = 64;

    PixelBuffer _file;
    size_t _fed = 0;
    int _rows = 0;
    size_t _fedAtRows = 0;      // when _rows last grew
    double _bytesPerRow = 0.0;  // over the rows that came last; 0 after a step that brought none
    bool _begun = false;
    bool _done = false;
    ImageDecoder::Image _image;
    struct Webp;
    std::unique_ptr<Webp> _webp;  // while a WebP decodes
};

}  // namespace rv
