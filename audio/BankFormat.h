#pragma once
// Layout constants of our bank files; docs/bank-format.md describes the format in full. All
// integers are little-endian; the reader checks every one of these limits before trusting a
// size or an offset.
#include <cstddef>
#include <cstdint>

namespace rvaudio::bank {

constexpr char kMagic[4] = {'R', 'V', 'B', 'K'};
constexpr uint16_t kVersion = 1;

enum class Kind : uint16_t { Master = 1, Strings = 2 };

constexpr size_t kHeaderSize = 24;       // magic, version, kind, file size, count, table, crc
constexpr size_t kEventEntrySize = 32;   // guid 16, flags 4, sample rate 4, offset 4, count 4
constexpr size_t kStringEntryFixed = 18; // guid 16, path length 2, then the path bytes

constexpr uint32_t kFlagLoop = 1u;
constexpr uint32_t kKnownFlags = kFlagLoop;

constexpr uint32_t kMaxFileSize = 256u * 1024u * 1024u;
constexpr uint32_t kMaxEntries = 65536;
constexpr uint16_t kMaxPathLength = 1024;
constexpr uint32_t kMinSampleRate = 8000;
constexpr uint32_t kMaxSampleRate = 192000;

}  // namespace rvaudio::bank
