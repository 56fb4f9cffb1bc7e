#include "engine/render/PixelBuffer.h"

#include <SDL.h>

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace rv {
namespace {

// A large block is mapped fresh (main.cpp's mmap threshold) and faulted in a page at a time as the
// decoder first writes it: 4 KiB pages cost one fault each, the huge pages the kernel offers on
// request one per 2 MiB.
void preferHugePages(uint8_t* block, size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t from = (uintptr_t(block) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (uintptr_t(block) + bytes) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace

PixelBuffer::PixelBuffer(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)), _size(_bytes.size()) {}

PixelBuffer PixelBuffer::allocate(size_t bytes) {
    PixelBuffer p;
    // malloc, not a vector: a vector clears its bytes, and for a large image that clearing (and the
    // page faults it takes) costs as much again as a fast decode.
    p._block.reset(static_cast<uint8_t*>(bytes ? std::malloc(bytes) : nullptr));
    p._size = p._block ? bytes : 0;
    if (p._block) preferHugePages(p._block.get(), bytes);
    return p;
}

PixelBuffer PixelBuffer::adoptBlock(uint8_t* block, size_t bytes) {
    PixelBuffer p;
    p._block.reset(block);
    p._size = block ? bytes : 0;
    return p;
}

PixelBuffer PixelBuffer::adoptSurface(SDL_Surface* surface) {
    PixelBuffer p;
    p._surface = surface;
    p._size = surface ? size_t(surface->w) * size_t(surface->h) * 4 : 0;
    return p;
}

PixelBuffer::PixelBuffer(PixelBuffer&& o) noexcept
    : _bytes(std::move(o._bytes)), _block(std::move(o._block)), _surface(o._surface), _size(o._size) {
    o._surface = nullptr;
    o._size = 0;
    o._bytes.clear();
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& o) noexcept {
    if (this != &o) {
        if (_surface) SDL_FreeSurface(_surface);
        _bytes = std::move(o._bytes);
        _block = std::move(o._block);
        _surface = o._surface;
        _size = o._size;
        o._surface = nullptr;
        o._size = 0;
        o._bytes.clear();
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    if (_surface) SDL_FreeSurface(_surface);
}

const uint8_t* PixelBuffer::data() const {
    if (_surface) return static_cast<const uint8_t*>(_surface->pixels);
    if (_block) return _block.get();
    return _bytes.empty() ? nullptr : _bytes.data();
}

void PixelBuffer::shrink(size_t bytes) {
    if (!_block || bytes >= _size || bytes == 0) return;
    // A failed realloc leaves the old block, which still holds the kept bytes.
    if (void* smaller = std::realloc(_block.get(), bytes)) {
        (void)_block.release();
        _block.reset(static_cast<uint8_t*>(smaller));
    }
    _size = bytes;
}

}  // namespace rv
