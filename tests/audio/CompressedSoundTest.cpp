// The bank's sounds are Ogg Vorbis streams, decoded when an event is first used. A stream that
// does not decode to exactly what its entry states is refused, and its event plays silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "BankFixtures.h"
#include "GeneratedSounds.h"
#include "LogCapture.h"
#include "audio/BankReader.h"
#include "audio/Studio.h"

using namespace audiotest;
namespace Studio = FMOD::Studio;

namespace {

// The shortest compressed event of the generated master bank: a real stream from our encoder.
std::shared_ptr<const rvaudio::Sound> realStream() {
    // Size is counted in encoded bytes, not in seconds, and the first of equals wins. The result
    // stays null if the bank has no compressed event that plays only once.
    std::shared_ptr<const rvaudio::Sound> best;
    for (const auto& [path, sound] : audiotest::generatedSounds())
        if (sound->isEncoded() && !sound->loop && (!best || sound->encoded.size() < best->encoded.size()))
            best = sound;
    return best;
}

// The edit changes a private copy of a real sound: either what the entry states or the bytes of
// the stream, never both, so a failure has one cause.
struct Tamper {
    const char* name;
    std::function<void(rvaudio::Sound&)> edit;
    const char* errorPart;  // null: decodes
};

// One sample too many or too few is already a mismatch. The scrambled row changes every seventh
// byte of the last quarter: in a stream of 4000 bytes that is 3000, 3007 and so on, which leaves
// the start of the stream untouched.
const Tamper kTampers[] = {
    {"as written", [](rvaudio::Sound&) {}, nullptr},
    {"entry states one sample more", [](rvaudio::Sound& s) { s.encodedFrames += 1; }, "shorter"},
    {"entry states one sample fewer", [](rvaudio::Sound& s) { s.encodedFrames -= 1; }, "longer"},
    {"entry states another rate", [](rvaudio::Sound& s) { s.sampleRate = 16000; }, "rate"},
    {"stream cut in half", [](rvaudio::Sound& s) { s.encoded.resize(s.encoded.size() / 2); }, ""},
    {"audio pages scrambled", [](rvaudio::Sound& s) { for (size_t i = s.encoded.size() * 3 / 4; i < s.encoded.size(); i += 7) s.encoded[i] ^= 0x5A; }, ""},
    {"not a stream at all", [](rvaudio::Sound& s) { std::fill(s.encoded.begin(), s.encoded.end(), uint8_t(0x41)); }, "not an Ogg Vorbis"},
};

TEST(CompressedSound, DecodesOnlyToExactlyTheStatedLengthAndRate) {
    const auto real = realStream();
    ASSERT_TRUE(real);
    for (const Tamper& t : kTampers) {
        SCOPED_TRACE(t.name);
        // Copies the sound because the source is shared and const, and the next row needs it
        // unedited.
        auto s = std::make_shared<rvaudio::Sound>(*real);
        t.edit(*s);
        std::string error;
        const auto decoded = rvaudio::decodeSound(s, &error);
        if (!t.errorPart) {
            ASSERT_TRUE(decoded) << error;
            EXPECT_EQ(decoded->samples.size(), s->encodedFrames);
            EXPECT_FALSE(decoded->isEncoded());
            // A limit of 64 out of 32768 is about 0.2 % of full scale.
            EXPECT_LE(std::abs(decoded->samples.front()), 64);  // no click at either end
            EXPECT_LE(std::abs(decoded->samples.back()), 64);
        } else {
            EXPECT_FALSE(decoded);
            EXPECT_NE(error.find(t.errorPart), std::string::npos) << error;
        }
    }
}

TEST(CompressedSound, AnEventWhoseStreamIsDamagedPlaysSilenceAndSaysSoOnce) {
    auto damaged = std::make_shared<rvaudio::Sound>(*realStream());
    // The stream now falls 1000 frames short of its entry. The bank still loads below, since the
    // mismatch only shows when the sound is decoded on first use.
    damaged->encodedFrames += 1000;
    // Amplitude 8000 of 32768 gives a peak near 0.24, hence the limit of 0.2 at the end.
    auto loud = squareSound(0.5, true, 32000);
    const std::vector<rvaudio::BankEvent> events = {{rvaudio::BankWriter::guidForPath("event:/SFX/broken"), damaged},
                                                    {rvaudio::BankWriter::guidForPath("event:/MX/Level"), loud}};
    const std::vector<uint8_t> master = rvaudio::BankWriter::writeMaster(events);
    const std::vector<uint8_t> strings = rvaudio::BankWriter::writeStrings(
        {{events[0].id, "event:/SFX/broken"}, {events[1].id, "event:/MX/Level"}});

    Studio::System* system = nullptr;
    ASSERT_EQ(Studio::System::create(&system), FMOD_OK);
    FMOD::System* lowLevel = nullptr;
    system->getLowLevelSystem(&lowLevel);
    ASSERT_EQ(lowLevel->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
    ASSERT_EQ(system->initialize(64, FMOD_STUDIO_INIT_NORMAL, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    ASSERT_EQ(system->loadBankMemory(reinterpret_cast<const char*>(master.data()), int(master.size()), 0, nullptr), FMOD_OK);
    ASSERT_EQ(system->loadBankMemory(reinterpret_cast<const char*>(strings.data()), int(strings.size()), 0, nullptr), FMOD_OK);

    // Starts after the banks are loaded, so the single line counted below comes from playing the
    // event.
    LogCapture log;
    Studio::EventDescription* d = nullptr;
    ASSERT_EQ(system->getEvent("event:/SFX/broken", &d), FMOD_OK);
    // The second start meets the same damaged sound and must succeed silently as well, without a
    // second log line.
    for (int i = 0; i < 2; ++i) {
        Studio::EventInstance* instance = nullptr;
        ASSERT_EQ(d->createInstance(&instance), FMOD_OK);
        ASSERT_EQ(instance->start(), FMOD_OK);
        instance->release();
    }
    system->update();
    // A negative start value shows whether the level was written at all, since the expected result
    // is zero.
    float peak = -1;
    lowLevel->getOutputLevel(&peak, nullptr);
    EXPECT_EQ(peak, 0.0f);
    const auto lines = log.matching("log rv_audio");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("event:/SFX/broken"), std::string::npos) << lines[0];

    // The other event of the same bank still plays.
    ASSERT_EQ(system->getEvent("event:/MX/Level", &d), FMOD_OK);
    Studio::EventInstance* music = nullptr;
    d->createInstance(&music);
    music->start();
    system->update();
    lowLevel->getOutputLevel(&peak, nullptr);
    EXPECT_GT(peak, 0.2f);
    // Releasing the system also frees the music instance, which loops and would not end by itself.
    system->release();
}

}  // namespace
