/*
 * Turns the bytes of one bank into plain events or paths, or into a single error. The read method
 * checks the header first, then the checksum, and picks the table walker by bank kind. Each walker
 * goes through its entries in file order and stops at the first bad one, dropping what it had
 * gathered. The results own copies of their sound data and paths, so they do not depend on the
 * input buffer. Compressed sounds are copied still encoded; nothing is decoded here.
 */
#include "audio/BankReader.h"

#include <set>
#include <string_view>

#include "audio/Crc32.h"

namespace rvaudio {
namespace {

// Building the value byte by byte works at any alignment and on any byte order: bytes 34 12 (hex)
// give 0x1234.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
    // fit after moving up 24 bits.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

FMOD_GUID guidAt(const uint8_t* p) {
    FMOD_GUID g;
    g.Data1 = u32(p);
    g.Data2 = u16(p + 4);
    g.Data3 = u16(p + 6);
    for (int i = 0; i < 8; ++i) g.Data4[i] = p[8 + i];
    return g;
}

struct GuidLess {
    // The order has no meaning beyond finding duplicates. Comparing raw bytes relies on FMOD_GUID
    // having no padding.
    bool operator()(const FMOD_GUID& a, const FMOD_GUID& b) const {
        return std::memcmp(&a, &b, sizeof(FMOD_GUID)) < 0;
    }
};

BankReader::Result fail(FMOD_RESULT code, std::string message) {
    BankReader::Result r;
    r.code = code;
    r.error = std::move(message);
    return r;
}

// Master and sample banks share the entry layout; only a master bank may leave an entry's data to
// its sample bank.
BankReader::Result readEvents(const uint8_t* data, size_t size, uint32_t count, uint32_t table, bank::Kind kind) {
    // The table must fit before any entry is read; count is bounded so this cannot overflow.
    const uint64_t tableEnd = uint64_t(table) + uint64_t(count) * bank::kEventEntrySize;
    // With the table at 24 and 3 entries, the end is 24 + 3 * 32 = 120, so a 119-byte file fails.
    // Passing this also limits the reserve below to entries the file has room for.
    if (tableEnd > size) return fail(FMOD_ERR_FILE_BAD, "event table runs past the end of the file");
    BankContents contents;
    contents.kind = kind;
    contents.events.reserve(count);
    std::set<FMOD_GUID, GuidLess> seen;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = data + table + size_t(i) * bank::kEventEntrySize;
        const FMOD_GUID id = guidAt(e);
        const uint32_t flags = u32(e + 16);
        const uint32_t rate = u32(e + 20);
        const uint32_t offset = u32(e + 24);
        const uint32_t samples = u32(e + 28);
        const std::string which = "event " + std::to_string(i) + ": ";
        if (id.isZero()) return fail(FMOD_ERR_FILE_BAD, which + "all-zero identifier");
        if (!seen.insert(id).second) return fail(FMOD_ERR_FILE_BAD, which + "identifier appears twice");
        if (flags & ~bank::kKnownFlags) return fail(FMOD_ERR_FILE_BAD, which + "unknown flags");
        if (rate < bank::kMinSampleRate || rate > bank::kMaxSampleRate)
            return fail(FMOD_ERR_FILE_BAD, which + "sample rate " + std::to_string(rate) + " out of range");
        if (samples == 0) return fail(FMOD_ERR_FILE_BAD, which + "no samples");
        auto sound = std::make_shared<Sound>();
        sound->sampleRate = rate;
        sound->loop = (flags & bank::kFlagLoop) != 0;
        if (flags & bank::kFlagInSampleBank) {
            if (kind != bank::Kind::Master) return fail(FMOD_ERR_FILE_BAD, which + "a sample bank cannot defer its data");
            if (offset != 0) return fail(FMOD_ERR_FILE_BAD, which + "data in the sample bank but an offset given");
            if ((flags & bank::kFlagVorbis) && samples > bank::kMaxEncodedFrames)
                return fail(FMOD_ERR_FILE_BAD, which + "too many samples");
            // No data is copied for a deferred sound, so its sample and stream buffers stay empty.
            // encodedFrames keeps the count here for uncompressed sounds too.
            sound->deferred = true;
            sound->isVorbis = (flags & bank::kFlagVorbis) != 0;
            sound->encodedFrames = samples;
            contents.events.push_back({id, std::move(sound)});
            continue;
        }
        if (offset < tableEnd) return fail(FMOD_ERR_FILE_BAD, which + "sample data overlaps the header or table");
        if (flags & bank::kFlagVorbis) {
            if (samples > bank::kMaxEncodedFrames) return fail(FMOD_ERR_FILE_BAD, which + "too many samples");
            // The 4-byte length must itself lie inside the file before it can be read.
            if (uint64_t(offset) + 4 > size) return fail(FMOD_ERR_FILE_BAD, which + "sample data runs past the end of the file");
            const uint32_t bytes = u32(data + offset);
            if (bytes == 0) return fail(FMOD_ERR_FILE_BAD, which + "empty compressed stream");
            // The sum is done in 64 bits because a large length could wrap a 32-bit one and pass.
            // Offset 120 with a 50-byte stream needs a file of at least 174 bytes.
            if (uint64_t(offset) + 4 + bytes > size)
                return fail(FMOD_ERR_FILE_BAD, which + "sample data runs past the end of the file");
            sound->encoded.assign(data + offset + 4, data + offset + 4 + bytes);
            sound->encodedFrames = samples;
        } else {
            // Each sample takes two bytes, so 100 samples at offset 120 need 320 bytes. Checking
            // before the resize keeps a huge count from causing a huge allocation.
            if (uint64_t(offset) + uint64_t(samples) * 2 > size)
                return fail(FMOD_ERR_FILE_BAD, which + "sample data runs past the end of the file");
            sound->samples.resize(samples);
            const uint8_t* s = data + offset;
            // The cast restores the sign: bytes FE FF read as 0xFFFE and become -2.
            for (uint32_t k = 0; k < samples; ++k) sound->samples[k] = int16_t(u16(s + 2 * size_t(k)));
        }
        contents.events.push_back({id, std::move(sound)});
    }
    BankReader::Result r;
    r.contents = std::move(contents);
    return r;
}

BankReader::Result readStrings(const uint8_t* data, size_t size, uint32_t count, uint32_t table) {
    BankContents contents;
    contents.kind = bank::Kind::Strings;
    std::set<FMOD_GUID, GuidLess> seenIds;
    // These views point into the input buffer, which must stay unchanged during the walk; the
    // stored paths are copies.
    std::set<std::string_view> seenPaths;
    size_t at = table;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string which = "string " + std::to_string(i) + ": ";
        // Entries vary in length, so each is checked as it is reached. The room left is found by
        // subtraction, which cannot wrap because at starts within the file and moves only after a
        // check. A 5-byte path takes 23 bytes, moving at from 24 to 47.
        if (size - at < bank::kStringEntryFixed)
            return fail(FMOD_ERR_FILE_BAD, which + "entry runs past the end of the file");
        const FMOD_GUID id = guidAt(data + at);
        const uint16_t length = u16(data + at + 16);
        at += bank::kStringEntryFixed;
        if (length == 0 || length > bank::kMaxPathLength)
            return fail(FMOD_ERR_FILE_BAD, which + "path length " + std::to_string(length) + " out of range");
        if (size - at < length) return fail(FMOD_ERR_FILE_BAD, which + "path runs past the end of the file");
        std::string_view path(reinterpret_cast<const char*>(data + at), length);
        at += length;
        if (path.find('\0') != std::string_view::npos) return fail(FMOD_ERR_FILE_BAD, which + "path holds a zero byte");
        if (id.isZero()) return fail(FMOD_ERR_FILE_BAD, which + "all-zero identifier");
        if (!seenIds.insert(id).second) return fail(FMOD_ERR_FILE_BAD, which + "identifier appears twice");
        if (!seenPaths.insert(path).second) return fail(FMOD_ERR_FILE_BAD, which + "path appears twice");
        contents.strings.push_back({id, std::string(path)});
    }
    // The entries must fill the file exactly, so a count that is too low is caught here. With a
    // count of 0 only a bare 24-byte header passes.
    if (at != size) return fail(FMOD_ERR_FILE_BAD, "bytes left over after the last string");
    BankReader::Result r;
    r.contents = std::move(contents);
    return r;
}

}  // namespace

BankReader::Result BankReader::read(const uint8_t* data, size_t size, bool verifyChecksum) {
    // This comes first because the header reads below reach up to byte 23.
    if (data == nullptr || size < bank::kHeaderSize) return fail(FMOD_ERR_FORMAT, "shorter than a bank header");
    if (std::memcmp(data, bank::kMagic, 4) != 0) return fail(FMOD_ERR_FORMAT, "not a bank file (bad magic)");
    const uint16_t version = u16(data + 4);
    if (version != bank::kVersion)
        return fail(FMOD_ERR_FORMAT, "bank version " + std::to_string(version) + ", this runtime reads " +
                                         std::to_string(bank::kVersion));
    const uint16_t kind = u16(data + 6);
    const uint32_t fileSize = u32(data + 8);
    const uint32_t count = u32(data + 12);
    const uint32_t table = u32(data + 16);
    const uint32_t crc = u32(data + 20);
    if (fileSize != size)
        return fail(FMOD_ERR_FILE_BAD, "header says " + std::to_string(fileSize) + " bytes, file has " +
                                           std::to_string(size) + " (truncated?)");
    if (size > bank::kMaxFileSize) return fail(FMOD_ERR_FILE_BAD, "larger than the bank size limit");
    if (count > bank::kMaxEntries) return fail(FMOD_ERR_FILE_BAD, "too many entries");
    // readStrings relies on this: a table offset beyond the file would make its first subtraction
    // wrap.
    if (table != bank::kHeaderSize) return fail(FMOD_ERR_FILE_BAD, "entry table not right after the header");
    // The checksum covers only the bytes after the header, so the header fields depend on their
    // own checks. It runs after the size checks, so a truncated file is reported as such.
    if (verifyChecksum && crc32(data + bank::kHeaderSize, size - bank::kHeaderSize) != crc)
        return fail(FMOD_ERR_FILE_BAD, "checksum mismatch (corrupt bank)");
    // The kind is compared as a number and cast only once it matches, so an unknown value falls
    // through to the error at the end.
    if (kind == uint16_t(bank::Kind::Master) || kind == uint16_t(bank::Kind::Samples))
        return readEvents(data, size, count, table, bank::Kind(kind));
    if (kind == uint16_t(bank::Kind::Strings)) return readStrings(data, size, count, table);
    return fail(FMOD_ERR_FORMAT, "unknown bank kind " + std::to_string(kind));
}

}  // namespace rvaudio
