#include "audio/Crc32.h"

#include <array>

namespace rvaudio {
namespace {

using Table = std::array<uint32_t, 256>;

// kTables[0] is the byte-at-a-time table; kTables[k] advances a byte's effect by k more bytes,
// so eight bytes fold in with eight independent look-ups ("slicing by 8"). The bank's checksum
// is verified at every launch, on the main thread: one byte at a time it cost milliseconds.
constexpr std::array<Table, 8> makeTables() {
    std::array<Table, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
    return t;
}

constexpr std::array<Table, 8> kTables = makeTables();

// Little-endian whatever the machine: the checksum is defined over the byte sequence.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

uint32_t crc32(const uint8_t* data, size_t size) {
    const auto& t = kTables;
    uint32_t c = 0xFFFFFFFFu;
    for (; size >= 8; data += 8, size -= 8) {
        const uint32_t lo = c ^ le32(data), hi = le32(data + 4);
        c = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFFu] ^ t[2][(hi >> 8) & 0xFFu] ^ t[1][(hi >> 16) & 0xFFu] ^ t[0][hi >> 24];
    }
    for (; size > 0; ++data, --size) c = t[0][(c ^ *data) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace rvaudio
