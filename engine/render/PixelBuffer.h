#pragma once
// Width * height * 4 bytes of RGBA8: in a vector (pixels a caller made), in a block the decoders
// write straight into (allocated without clearing: every byte is written by the decode), or in
// the image library's own surface (formats decoded through SDL_image), so a decoded image is
// never copied once more on its way to the device.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace rv {

class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(std::vector<uint8_t> bytes);
    // `bytes` uninitialised bytes for a decoder to fill; empty when the allocation fails.
    static PixelBuffer allocate(size_t bytes);
    // Takes a block from std::malloc holding `bytes` bytes.
    static PixelBuffer adoptBlock(uint8_t* block, size_t bytes);
    // Takes ownership of an RGBA32 surface whose pitch is width * 4.
    static PixelBuffer adoptSurface(SDL_Surface* surface);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    const uint8_t* data() const;
    // Writable bytes of an allocated block (null for the other kinds).
    uint8_t* block() { return _block.get(); }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

    // Keeps the first `bytes` of an allocated block and gives the rest back (the block may move).
    void shrink(size_t bytes);

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::vector<uint8_t> _bytes;
    std::unique_ptr<uint8_t, Free> _block;
    SDL_Surface* _surface = nullptr;
    size_t _size = 0;
};

}  // namespace rv
