// The banks the build synthesises: every event the game plays is there, by its exact path, and
// each has the shape its use needs (music loops long and seamless, effects one-shot, tile chimes
// rising in pitch).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "GeneratedSounds.h"
#include "SoundEvents.h"
#include "audio/BankReader.h"

namespace {

struct GeneratedBanks : ::testing::Test {
    static void SetUpTestSuite() {
        const auto generated = audiotest::generatedSounds();
        ASSERT_FALSE(generated.empty()) << "the generated banks do not read";
        for (const auto& [path, sound] : generated) {
            std::string error;
            sounds()[path] = rvaudio::decodeSound(sound, &error);
            ASSERT_TRUE(sounds()[path]) << path << ": " << error;
        }
    }
    static std::map<std::string, std::shared_ptr<const rvaudio::Sound>>& sounds() {
        static std::map<std::string, std::shared_ptr<const rvaudio::Sound>> s;
        return s;
    }
    static const rvaudio::Sound* sound(const std::string& path) {
        auto it = sounds().find(path);
        return it == sounds().end() ? nullptr : it->second.get();
    }
};

TEST_F(GeneratedBanks, HoldEveryEffectAsAnAudibleUnclippedOneShot) {
    for (const SOUND_EVENT_DEF& def : kSoundEventDefs) {
        if (def.loops) continue;
        SCOPED_TRACE(def.path);
        const rvaudio::Sound* s = sound(def.path);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->loop);
        EXPECT_GT(s->samples.size(), s->sampleRate / 50);  // longer than 20 ms
        EXPECT_LT(s->samples.size(), s->sampleRate * 3);
        int peak = 0;
        for (int16_t x : s->samples) peak = std::max(peak, std::abs(int(x)));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        EXPECT_LE(std::abs(s->samples.front()), 64);  // starts and ends without a click
        EXPECT_LE(std::abs(s->samples.back()), 64);
    }
}

TEST_F(GeneratedBanks, MusicLoopsAreLongAndSeamless) {
    int loops = 0;
    for (const SOUND_EVENT_DEF& def : kSoundEventDefs) {
        if (!def.loops) continue;
        ++loops;
        SCOPED_TRACE(def.path);
        const rvaudio::Sound* s = sound(def.path);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->loop);
        EXPECT_GE(s->samples.size(), size_t(30 * s->sampleRate));
        // The step across the seam is no bigger than the steps inside the loop.
        int biggestStep = 0;
        for (size_t i = 1; i < s->samples.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s->samples[i] - s->samples[i - 1]));
        EXPECT_LE(std::abs(s->samples.front() - s->samples.back()), biggestStep);
        // And the music is not quiet for long: every second holds sound.
        for (size_t start = 0; start + s->sampleRate <= s->samples.size(); start += s->sampleRate) {
            int peak = 0;
            for (size_t i = start; i < start + s->sampleRate; ++i) peak = std::max(peak, std::abs(int(s->samples[i])));
            ASSERT_GT(peak, 2000) << "quiet second at " << start / s->sampleRate;
        }
    }
    EXPECT_EQ(loops, 2);  // the title's and the boards'
}

TEST_F(GeneratedBanks, TileChimesAreFiveDistinctRisingPitches) {
    // Zero crossings over the first 0.3 s: the fundamental dominates a chime, so more crossings
    // mean a higher note.
    int last = 0;
    for (int symbol = 0; symbol < kSymbolChimes; ++symbol) {
        const rvaudio::Sound* s = sound(soundPath(symbolChime(symbol)));
        ASSERT_NE(s, nullptr);
        int crossings = 0;
        for (size_t i = 1; i < s->sampleRate * 3 / 10; ++i)
            crossings += (s->samples[i - 1] < 0) != (s->samples[i] < 0);
        EXPECT_GT(crossings, last * 1.05) << "symbol " << symbol;
        last = crossings;
    }
}

TEST_F(GeneratedBanks, HoldNothingTheGameDoesNotPlay) {
    EXPECT_EQ(sounds().size(), size_t(kSoundEventCount));
}

}  // namespace
