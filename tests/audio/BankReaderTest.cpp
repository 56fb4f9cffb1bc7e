/*
 * Checks what the bank reader accepts, what it refuses and what it says when it refuses. Banks are
 * built in memory by the writer, then read back and compared, or damaged at fixed byte offsets
 * first. The damage cases are rows of a table that one test walks: build a bank, edit it, repair
 * the checksum if the row asks for it, then read. The repair matters because the checksum is
 * tested before the entries, so a stale one would hide the check a row is aimed at.
 */
#include "audio/BankReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "BankFixtures.h"

using rvaudio::BankReader;
using namespace audiotest;

namespace {

// Stores the value lowest byte first, so 28 becomes 1C 00 00 00. The index is not checked: the
// bank must already hold four bytes from that position on.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The bank checksum is the zip/PNG CRC-32: published check values, at lengths that end on and
// off the eight-byte steps, and from an odd start in memory.
TEST(BankChecksum, MatchesTheStandardCrc32) {
    const struct {
        std::string text;
        uint32_t crc;
    } kCases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"12345678", 0x9AE0DAAFu},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // The spare leading byte puts the text at offset 1 of the buffer, so its start is not
        // aligned to eight bytes. Only the text is passed on; the spare byte must not enter the
        // sum.
        std::vector<uint8_t> bytes(c.text.size() + 1);
        std::copy(c.text.begin(), c.text.end(), bytes.begin() + 1);
        EXPECT_EQ(rvaudio::crc32(bytes.data() + 1, c.text.size()), c.crc);
    }
}

// A master bank may leave an event's data to its sample bank: the entry keeps the event's shape
// (rate, loop, length, codec) and the sample bank, read on its own, carries the data.
TEST(BankReader, AMasterBankLeavesDeferredDataToItsSampleBank) {
    const FMOD_GUID kept = rvaudio::BankWriter::guidForPath("event:/MX/Main Title Loop");
    const FMOD_GUID later = rvaudio::BankWriter::guidForPath("event:/MX/Level");
    const auto keptSound = squareSound(0.01, true, 32000);
    const auto laterSound = squareSound(0.02, false, 16000);
    // The second entry goes in without its samples. The sample bank below holds them under the
    // same identifier, which is what links the two.
    const auto master = rvaudio::BankWriter::writeMaster(
        {{kept, keptSound}, {later, rvaudio::BankWriter::deferredCopy(*laterSound)}});
    const auto samples = rvaudio::BankWriter::writeSamples({{later, laterSound}});

    BankReader::Result m = BankReader::read(master.data(), master.size());
    ASSERT_TRUE(m.contents) << m.error;
    ASSERT_EQ(m.contents->events.size(), 2u);
    EXPECT_FALSE(m.contents->events[0].sound->deferred);
    EXPECT_EQ(m.contents->events[0].sound->samples, keptSound->samples);
    const rvaudio::Sound& deferred = *m.contents->events[1].sound;
    EXPECT_TRUE(deferred.deferred);
    EXPECT_TRUE(deferred.samples.empty());
    // The length comes from the entry and not from the empty sample list: 0.02 s at 16000 per
    // second is 320 frames.
    EXPECT_EQ(deferred.frames(), laterSound->frames());
    EXPECT_EQ(deferred.sampleRate, 16000u);
    std::string error;
    // Decoding has nothing to work on here, so it must fail with a message that points to the bank
    // holding the data.
    EXPECT_FALSE(rvaudio::decodeSound(m.contents->events[1].sound, &error));
    EXPECT_NE(error.find("sample bank"), std::string::npos) << error;

    BankReader::Result d = BankReader::read(samples.data(), samples.size());
    ASSERT_TRUE(d.contents) << d.error;
    EXPECT_EQ(d.contents->kind, rvaudio::bank::Kind::Samples);
    ASSERT_EQ(d.contents->events.size(), 1u);
    EXPECT_EQ(d.contents->events[0].id, later);
    EXPECT_EQ(d.contents->events[0].sound->samples, laterSound->samples);
}

// One way to damage a valid bank, and the refusal it must cause. The edit works on a freshly built
// bank, so rows do not affect each other.
struct Corruption {
    const char* name;
    bool strings;                                    // start from the strings bank, else the master
    std::function<void(std::vector<uint8_t>&)> edit;
    // Needed when an edit from byte 24 on is meant for a check behind the checksum. Header fields
    // lie outside the sum: changing the count at 12 or the table offset at 16 leaves it valid.
    bool fixCrc;                                     // recompute the checksum after the edit
    FMOD_RESULT code;
    // A fragment of the message, to prove that the intended check fired: many rows share the same
    // result code.
    const char* errorPart;
};

// Offsets: header 24 bytes; the master's first event entry at 24 (guid 16, flags, rate, offset,
// count); the strings bank's first entry at 24 (guid 16, length 2, path).
const Corruption kCorruptions[] = {
    {"empty", false, [](auto& b) { b.clear(); }, false, FMOD_ERR_FORMAT, "shorter"},
    {"half a header", false, [](auto& b) { b.resize(12); }, false, FMOD_ERR_FORMAT, "shorter"},
    {"bad magic", false, [](auto& b) { b[0] = 'X'; }, false, FMOD_ERR_FORMAT, "magic"},
    {"older version", false, [](auto& b) { b[4] = 1; }, false, FMOD_ERR_FORMAT, "version 1"},
    {"newer version", false, [](auto& b) { b[4] = 4; }, false, FMOD_ERR_FORMAT, "version 4"},
    {"unknown kind", false, [](auto& b) { b[6] = 9; }, true, FMOD_ERR_FORMAT, "kind"},
    {"truncated by one byte", false, [](auto& b) { b.pop_back(); }, false, FMOD_ERR_FILE_BAD, "truncated"},
    {"trailing byte", false, [](auto& b) { b.push_back(0); }, false, FMOD_ERR_FILE_BAD, "bytes"},
    {"flipped sample bit", false, [](auto& b) { b[b.size() - 3] ^= 0x10; }, false, FMOD_ERR_FILE_BAD, "checksum"},
    {"table elsewhere", false, [](auto& b) { put32(b, 16, 28); }, false, FMOD_ERR_FILE_BAD, "table"},
    {"too many entries", false, [](auto& b) { put32(b, 12, 70000); }, false, FMOD_ERR_FILE_BAD, "too many"},
    {"table past end", false, [](auto& b) { put32(b, 12, 60000); }, true, FMOD_ERR_FILE_BAD, "event table"},
    {"zero identifier", false, [](auto& b) { std::fill(b.begin() + 24, b.begin() + 40, 0); }, true, FMOD_ERR_FILE_BAD, "zero"},
    {"same identifier twice", false, [](auto& b) { std::copy(b.begin() + 24, b.begin() + 40, b.begin() + 56); }, true, FMOD_ERR_FILE_BAD, "twice"},
    {"unknown flag", false, [](auto& b) { b[40] |= 0x80; }, true, FMOD_ERR_FILE_BAD, "flags"},
    {"zero sample rate", false, [](auto& b) { put32(b, 44, 0); }, true, FMOD_ERR_FILE_BAD, "sample rate"},
    {"no samples", false, [](auto& b) { put32(b, 52, 0); }, true, FMOD_ERR_FILE_BAD, "no samples"},
    {"samples over the table", false, [](auto& b) { put32(b, 48, 30); }, true, FMOD_ERR_FILE_BAD, "overlaps"},
    {"samples past end", false, [](auto& b) { put32(b, 52, 0x7FFFFFFF); }, true, FMOD_ERR_FILE_BAD, "past the end"},
    {"offset wraps", false, [](auto& b) { put32(b, 48, 0xFFFFFFFF); }, true, FMOD_ERR_FILE_BAD, "past the end"},
    {"compressed: stream past end", false, [](auto& b) { b[40] |= 2; put32(b, 88, 0x7FFFFFFF); }, true, FMOD_ERR_FILE_BAD, "past the end"},
    {"compressed: empty stream", false, [](auto& b) { b[40] |= 2; put32(b, 88, 0); }, true, FMOD_ERR_FILE_BAD, "empty compressed"},
    {"compressed: too many samples", false, [](auto& b) { b[40] |= 2; put32(b, 52, 0x7FFFFFFF); }, true, FMOD_ERR_FILE_BAD, "too many samples"},
    {"deferred data with an offset", false, [](auto& b) { b[40] |= 4; }, true, FMOD_ERR_FILE_BAD, "offset given"},
    {"sample bank deferring its data", false, [](auto& b) { b[6] = 3; b[40] |= 4; put32(b, 48, 0); }, true, FMOD_ERR_FILE_BAD, "cannot defer"},
    {"strings: path longer than file", true, [](auto& b) { b[40] = 0xFF; b[41] = 0x03; }, true, FMOD_ERR_FILE_BAD, "past the end"},
    {"strings: empty path", true, [](auto& b) { b[40] = 0; b[41] = 0; }, true, FMOD_ERR_FILE_BAD, "length 0"},
    {"strings: zero byte in path", true, [](auto& b) { b[45] = 0; }, true, FMOD_ERR_FILE_BAD, "zero byte"},
    {"strings: count beyond entries", true, [](auto& b) { put32(b, 12, 3); }, true, FMOD_ERR_FILE_BAD, "string 2"},
    {"strings: count short of entries", true, [](auto& b) { put32(b, 12, 1); }, true, FMOD_ERR_FILE_BAD, "left over"},
};

// The wrapping offset shows why the messages are compared. The first sound has 320 samples of two
// bytes, and 0xFFFFFFFF plus 640 is 639 in 32 bits, which would look like a place inside the file;
// the reader must still report it as past the end.
TEST(BankReader, RejectsEveryCorruptionWithOneClearError) {
    for (const Corruption& c : kCorruptions) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = c.strings ? stringsBank(kLoopAndEffect) : masterBank(kLoopAndEffect);
        c.edit(b);
        // A bank shorter than its 24-byte header has no body to sum, and the subtraction in
        // refreshCrc would wrap to a huge length.
        if (c.fixCrc && b.size() >= 24) refreshCrc(b);
        const BankReader::Result r = BankReader::read(b.data(), b.size());
        EXPECT_FALSE(r.contents);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(BankReader, DuplicatePathInStringsBankIsRejected) {
    // The identifiers differ, so only the repeated path can be the reason for the refusal.
    std::vector<rvaudio::BankString> s = {{rvaudio::BankWriter::guidForPath("a"), "event:/x"},
                                          {rvaudio::BankWriter::guidForPath("b"), "event:/x"}};
    const auto b = rvaudio::BankWriter::writeStrings(s);
    const BankReader::Result r = BankReader::read(b.data(), b.size());
    EXPECT_FALSE(r.contents);
    EXPECT_NE(r.error.find("path appears twice"), std::string::npos) << r.error;
}

// The header keeps the full length while fewer bytes are passed, so each cut contradicts it; below
// 24 bytes the header itself is incomplete. The test stops at the first length that is accepted
// and prints it.
TEST(BankReader, EveryPrefixOfAValidBankIsRejected) {
    const auto b = masterBank(kLoopAndEffect);
    for (size_t n = 0; n < b.size(); ++n) {
        const BankReader::Result r = BankReader::read(b.data(), n, false);
        ASSERT_FALSE(r.contents) << "prefix of " << n << " bytes accepted";
    }
}

}  // namespace
