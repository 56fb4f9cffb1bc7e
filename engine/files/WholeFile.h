#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rv {

enum class WholeFileStatus { Ok, CannotOpen, Empty, TooLarge, CannotRead };

// Reads the whole file at `path` into a block `allocate(size)` returns for its size (null when it
// cannot), without clearing it first: the read fills it. A file larger than `maxSize` is refused
// before anything is allocated. `size` is set on success. C stdio rather than iostreams: the
// browser build leaves libc++'s stream and locale code out of its wasm.
WholeFileStatus readWholeFile(const std::string& path, uint64_t maxSize,
                              const std::function<unsigned char*(size_t)>& allocate, size_t* size);

}  // namespace rv
