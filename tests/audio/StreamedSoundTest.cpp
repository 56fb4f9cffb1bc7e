// Long sounds (the music loops) decode while they play instead of when their event starts. What
// is heard, when each event ends and what its instances report must be exactly what the whole
// decoded sound gives; a run that stops early decodes only what its blocks reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "BankFixtures.h"
#include "GeneratedSounds.h"
#include "LogCapture.h"
#include "audio/BankReader.h"
#include "audio/Mixer.h"
#include "audio/SoundStream.h"
#include "audio/Studio.h"

using namespace audiotest;
namespace Studio = FMOD::Studio;

namespace {

using audiotest::generatedSounds;

bool streamed(const rvaudio::Sound& s) {
    return s.isEncoded() && s.frames() > uint64_t(Studio::EventDescription::kStreamAboveSeconds) * s.sampleRate;
}

// A studio system on the null output, one engine frame of sound per update.
struct Runtime {
    Studio::System* system = nullptr;
    FMOD::System* lowLevel = nullptr;
    Runtime() {
        Studio::System::create(&system);
        system->getLowLevelSystem(&lowLevel);
        lowLevel->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
        system->initialize(64, FMOD_STUDIO_INIT_NORMAL, FMOD_INIT_NORMAL, nullptr);
    }
    ~Runtime() { system->release(); }
    Studio::EventDescription* load(const std::string& path, std::shared_ptr<rvaudio::Sound> sound) {
        const FMOD_GUID id = rvaudio::BankWriter::guidForPath(path);
        const auto master = rvaudio::BankWriter::writeMaster({{id, std::move(sound)}});
        const auto strings = rvaudio::BankWriter::writeStrings({{id, path}});
        system->loadBankMemory(reinterpret_cast<const char*>(master.data()), int(master.size()), 0, nullptr);
        system->loadBankMemory(reinterpret_cast<const char*>(strings.data()), int(strings.size()), 0, nullptr);
        Studio::EventDescription* d = nullptr;
        system->getEvent(path.c_str(), &d);
        return d;
    }
    float peak() const {
        float p = -1;
        lowLevel->getOutputLevel(&p, nullptr);
        return p;
    }
};

TEST(StreamedSound, EveryLongGeneratedSoundMixesSampleExactlyAsItsWholeDecodeAcrossItsEnd) {
    int checked = 0;
    for (const auto& [path, encoded] : generatedSounds()) {
        if (!streamed(*encoded)) continue;
        SCOPED_TRACE(path);
        std::string error;
        const auto whole = rvaudio::decodeSound(encoded, &error);
        ASSERT_TRUE(whole) << error;
        // Two mixers side by side, in engine-frame blocks, past the end (a loop's seam, a
        // one-shot's last sample) by half a second.
        rvaudio::Mixer a(32000, 4), b(32000, 4);
        const auto va = a.play(whole, 1.0f), vb = b.play(rvaudio::streamSound(encoded), 1.0f);
        ASSERT_NE(va, 0u);
        ASSERT_NE(vb, 0u);
        const uint64_t outFrames = uint64_t(encoded->frames()) * 32000 / encoded->sampleRate + 16000;
        std::vector<int16_t> ba(534), bb(534);
        uint64_t mixed = 0;
        for (uint64_t update = 0; mixed < outFrames; ++update) {
            const int n = int((update + 1) * 32000 / 60 - update * 32000 / 60);
            a.mix(ba.data(), n);
            b.mix(bb.data(), n);
            ASSERT_EQ(ba, bb) << "block " << update;
            ASSERT_EQ(a.isPlaying(va), b.isPlaying(vb)) << "block " << update;
            ASSERT_EQ(a.position(va), b.position(vb)) << "block " << update;
            mixed += uint64_t(n);
        }
        EXPECT_EQ(b.isPlaying(vb), encoded->loop);
        ++checked;
    }
    EXPECT_GE(checked, 2);  // at least the two music loops
}

TEST(StreamedSound, StartingTheTitleLoopDecodesOnlyWhatTheFramesSoFarReachedAndReportsAsBefore) {
    const auto sounds = generatedSounds();
    const auto title = sounds.at("event:/MX/Main Title Loop");
    std::string error;
    auto whole = std::const_pointer_cast<rvaudio::Sound>(rvaudio::decodeSound(title, &error));
    ASSERT_TRUE(whole) << error;

    // The same loop as the bank ships it, and as plain samples: every frame alike.
    Runtime streamedRun, pcmRun;
    Studio::EventDescription* d = streamedRun.load("event:/MX/Main Title Loop", std::make_shared<rvaudio::Sound>(*title));
    Studio::EventDescription* pcm = pcmRun.load("event:/MX/Main Title Loop", whole);
    ASSERT_TRUE(d && pcm);
    int length = 0, pcmLength = 0;
    d->getLength(&length);
    pcm->getLength(&pcmLength);
    EXPECT_EQ(length, pcmLength);

    Studio::EventInstance *i = nullptr, *j = nullptr;
    ASSERT_EQ(d->createInstance(&i), FMOD_OK);
    ASSERT_EQ(pcm->createInstance(&j), FMOD_OK);
    const auto& stream = d->sound()->stream;
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->ready(), 0u);  // starting costs no decoding
    i->start();
    j->start();
    EXPECT_EQ(stream->ready(), 0u);
    // A launch to the menu: 0.27 s of frames.
    for (int frame = 1; frame <= 16; ++frame) {
        streamedRun.system->update();
        pcmRun.system->update();
        FMOD_STUDIO_PLAYBACK_STATE si, sj;
        i->getPlaybackState(&si);
        j->getPlaybackState(&sj);
        EXPECT_EQ(si, sj) << "frame " << frame;
        int ti = -1, tj = -2;
        i->getTimelinePosition(&ti);
        j->getTimelinePosition(&tj);
        EXPECT_EQ(ti, tj) << "frame " << frame;
        EXPECT_EQ(streamedRun.peak(), pcmRun.peak()) << "frame " << frame;
    }
    EXPECT_GE(stream->ready(), size_t(16 * 533));
    EXPECT_LT(stream->ready(), size_t(title->sampleRate));  // not a second of the 30 decoded
}

struct Damage {
    const char* name;
    std::function<void(rvaudio::Sound&)> edit;
    const char* errorPart;
};

TEST(StreamedSound, ABrokenLongStreamKeepsItsLengthSaysSoOnceAndLeavesTheEventSilent) {
    const auto real = generatedSounds().at("event:/MX/Main Title Loop");
    const Damage kDamages[] = {
        {"not a stream at all", [](rvaudio::Sound& s) { std::fill(s.encoded.begin(), s.encoded.end(), uint8_t(0x41)); }, "not an Ogg Vorbis"},
        {"entry states another rate", [](rvaudio::Sound& s) { s.sampleRate = 16000; }, "rate"},
        {"entry states one sample more", [](rvaudio::Sound& s) { s.encodedFrames += 1; }, "shorter"},
        {"entry states one sample fewer", [](rvaudio::Sound& s) { s.encodedFrames -= 1; }, "longer"},
        {"stream cut in half", [](rvaudio::Sound& s) { s.encoded.resize(s.encoded.size() / 2); }, ""},
    };
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        auto sound = std::make_shared<rvaudio::Sound>(*real);
        damage.edit(*sound);
        sound->loop = false;  // a one-shot: its stated end is where it must stop
        // Its twin: plain silent samples of the stated length and rate.
        auto twinSound = std::make_shared<rvaudio::Sound>();
        twinSound->sampleRate = sound->sampleRate;
        twinSound->samples.assign(sound->encodedFrames, 0);
        Runtime run;
        Studio::EventDescription* d = run.load("event:/MX/broken", sound);
        Studio::EventDescription* twin = run.load("event:/MX/twin", twinSound);
        ASSERT_TRUE(d && twin);
        LogCapture log;
        Studio::EventInstance *instance = nullptr, *twinInstance = nullptr;
        d->createInstance(&instance);
        twin->createInstance(&twinInstance);
        instance->start();
        twinInstance->start();
        EXPECT_TRUE(log.matching("log rv_audio").empty());  // nothing is known before the mix
        // It plays, silent from the fault on, until the twin ends, and not a frame longer.
        int frames = 0;
        for (FMOD_STUDIO_PLAYBACK_STATE a = FMOD_STUDIO_PLAYBACK_PLAYING, b = a; b == FMOD_STUDIO_PLAYBACK_PLAYING;) {
            run.system->update();
            ++frames;
            instance->getPlaybackState(&a);
            twinInstance->getPlaybackState(&b);
            ASSERT_EQ(a, b) << "frame " << frames;
            ASSERT_LE(frames, 60 * 60);
        }
        EXPECT_GE(frames, 60 * 30);  // the loop lasts 30 seconds
        const auto lines = log.matching("log rv_audio");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("event:/MX/broken"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(damage.errorPart), std::string::npos) << lines[0];

        // From now on the event is silent: a new instance does not play.
        Studio::EventInstance* again = nullptr;
        d->createInstance(&again);
        again->start();
        run.system->update();
        FMOD_STUDIO_PLAYBACK_STATE state;
        again->getPlaybackState(&state);
        EXPECT_EQ(state, FMOD_STUDIO_PLAYBACK_STOPPED);
        EXPECT_EQ(run.peak(), 0.0f);
        EXPECT_EQ(log.matching("log rv_audio").size(), 1u);
    }
}

}  // namespace
