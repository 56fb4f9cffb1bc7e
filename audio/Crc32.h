#pragma once
// CRC-32 (the IEEE polynomial, as zip and PNG use), over the body of a bank file.
#include <cstddef>
#include <cstdint>

namespace rvaudio {

uint32_t crc32(const uint8_t* data, size_t size);

}  // namespace rvaudio
