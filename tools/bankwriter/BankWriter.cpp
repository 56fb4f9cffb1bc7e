/*
 * Serialises sounds and event paths into little-endian bank images held in byte vectors. Each
 * image starts with a header whose size and checksum stay zero until the body is complete, so
 * finish() has to run last. Master and sample banks share one writer, which puts a table of
 * fixed-size entries first and the audio of the non-deferred events after it.
 */
#include "BankWriter.h"

#include "audio/Crc32.h"

namespace rvaudio {
namespace {

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites bytes in place without growing the vector, so at + 4 must not exceed its size.
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
void putGuid(std::vector<uint8_t>& out, const FMOD_GUID& g) {
    put32(out, g.Data1);
    put16(out, g.Data2);
    put16(out, g.Data3);
    out.insert(out.end(), g.Data4, g.Data4 + 8);
}

// finish() patches by fixed position: magic, version and kind take 4 + 2 + 2 bytes, putting the
// size at 8, and three more 32-bit fields put the crc at 20.
std::vector<uint8_t> header(bank::Kind kind, uint32_t count) {
    std::vector<uint8_t> out(bank::kMagic, bank::kMagic + 4);
    put16(out, bank::kVersion);
    put16(out, uint16_t(kind));
    put32(out, 0);  // file size, filled in by finish()
    put32(out, count);
    put32(out, uint32_t(bank::kHeaderSize));
    put32(out, 0);  // crc, filled in by finish()
    return out;
}

// The checksum covers only the bytes after the header, so patching header fields doesn't change
// it.
void finish(std::vector<uint8_t>& out) {
    set32(out, 8, uint32_t(out.size()));
    set32(out, 20, crc32(out.data() + bank::kHeaderSize, out.size() - bank::kHeaderSize));
}

uint64_t fnv1a(const std::string& s, uint64_t basis) {
    uint64_t h = basis;
    // Unsigned bytes keep characters above 127 from sign-extending into the upper bits of the
    // hash.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<uint8_t> writeEvents(bank::Kind kind, const std::vector<BankEvent>& events) {
    std::vector<uint8_t> out = header(kind, uint32_t(events.size()));
    // Must advance by exactly what the second loop writes, in the same event order, or later
    // entries point at the wrong data.
    uint32_t dataOffset = uint32_t(bank::kHeaderSize + events.size() * bank::kEventEntrySize);
    for (const BankEvent& e : events) {
        const Sound& s = *e.sound;
        putGuid(out, e.id);
        const bool vorbis = s.deferred ? s.isVorbis : s.isEncoded();
        put32(out, (s.loop ? bank::kFlagLoop : 0u) | (vorbis ? bank::kFlagVorbis : 0u) |
                       (s.deferred ? bank::kFlagInSampleBank : 0u));
        put32(out, s.sampleRate);
        put32(out, s.deferred ? 0u : dataOffset);
        put32(out, s.frames());
        // The 4 is the length prefix: 100 encoded bytes advance the offset by 104, 100 raw samples
        // by 200.
        if (!s.deferred) dataOffset += uint32_t(s.isEncoded() ? 4 + s.encoded.size() : s.samples.size() * 2);
    }
    for (const BankEvent& e : events) {
        const Sound& s = *e.sound;
        if (s.deferred) continue;
        if (s.isEncoded()) {
            put32(out, uint32_t(s.encoded.size()));
            out.insert(out.end(), s.encoded.begin(), s.encoded.end());
        } else {
            for (int16_t x : s.samples) put16(out, uint16_t(x));
        }
    }
    finish(out);
    return out;
}

}  // namespace

std::vector<uint8_t> BankWriter::writeMaster(const std::vector<BankEvent>& events) {
    return writeEvents(bank::Kind::Master, events);
}

std::vector<uint8_t> BankWriter::writeSamples(const std::vector<BankEvent>& events) {
    return writeEvents(bank::Kind::Samples, events);
}

std::shared_ptr<Sound> BankWriter::deferredCopy(const Sound& sound) {
    auto s = std::make_shared<Sound>();
    s->sampleRate = sound.sampleRate;
    s->loop = sound.loop;
    s->deferred = true;
    s->isVorbis = sound.isEncoded();
    s->encodedFrames = sound.frames();
    return s;
}

std::vector<uint8_t> BankWriter::writeStrings(const std::vector<BankString>& strings) {
    std::vector<uint8_t> out = header(bank::Kind::Strings, uint32_t(strings.size()));
    for (const BankString& s : strings) {
        putGuid(out, s.id);
        // The 16-bit length limits a path to 65535 bytes; no terminator follows it.
        put16(out, uint16_t(s.path.size()));
        out.insert(out.end(), s.path.begin(), s.path.end());
    }
    finish(out);
    return out;
}

FMOD_GUID BankWriter::guidForPath(const std::string& path) {
    const uint64_t a = fnv1a(path, 14695981039346656037ull);
    // Seeding with the first hash makes the second depend on it.
    const uint64_t b = fnv1a(path, a ^ 0x9E3779B97F4A7C15ull);
    FMOD_GUID g;
    g.Data1 = uint32_t(a >> 32);
    g.Data2 = uint16_t(a >> 16);
    g.Data3 = uint16_t(a);
    for (int i = 0; i < 8; ++i) g.Data4[i] = uint8_t(b >> (8 * i));
    if (g.isZero()) g.Data1 = 1;
    return g;
}

}  // namespace rvaudio
