#pragma once
// Layout constants of our bank files; docs/bank-format.md describes the format in full. All
// integers are little-endian; the reader checks every one of these limits before trusting a
// size or an offset.
#include <cstddef>
#include <cstdint>

namespace rvaudio::bank {

constexpr char kMagic[4] = {'R', 'V', 'B', 'K'};
constexpr uint16_t kVersion = 3;

// A sample bank holds the sound data of the master bank events marked kFlagInSampleBank; it lies
// beside its master bank, named after it with kSampleBankSuffix.
enum class Kind : uint16_t { Master = 1, Strings = 2, Samples = 3 };
constexpr const char* kSampleBankSuffix = ".samples";

constexpr size_t kHeaderSize = 24;       // magic, version, kind, file size, count, table, crc
constexpr size_t kEventEntrySize = 32;   // guid 16, flags 4, sample rate 4, offset 4, count 4
constexpr size_t kStringEntryFixed = 18; // guid 16, path length 2, then the path bytes

constexpr uint32_t kFlagLoop = 1u;
// The sound is an Ogg Vorbis stream: its data starts with a 4-byte length, then the stream; the
// entry's count is the number of samples it decodes to.
constexpr uint32_t kFlagVorbis = 2u;
// Master banks only: the entry's sound data is in the sample bank (its offset is 0), so a master
// bank can be read, and its own events played, before the sample bank has arrived.
constexpr uint32_t kFlagInSampleBank = 4u;
constexpr uint32_t kKnownFlags = kFlagLoop | kFlagVorbis | kFlagInSampleBank;
// A compressed event decodes to at most this many samples (17 minutes at 32 kHz), so a hostile
// count cannot ask for more than 64 MB when the sound is first played.
constexpr uint32_t kMaxEncodedFrames = 32u * 1024u * 1024u;

constexpr uint32_t kMaxFileSize = 256u * 1024u * 1024u;
constexpr uint32_t kMaxEntries = 65536;
constexpr uint16_t kMaxPathLength = 1024;
constexpr uint32_t kMinSampleRate = 8000;
constexpr uint32_t kMaxSampleRate = 192000;

}  // namespace rvaudio::bank
