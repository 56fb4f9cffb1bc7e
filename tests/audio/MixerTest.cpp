/*
 * Checks the software mixer alone, with no output device: each test starts voices with play(),
 * pulls blocks of 16-bit samples with mix() and compares them with values worked out by hand.
 * Voices move on only as blocks are pulled, so the block sizes decide exactly which sample comes
 * next. The constructor takes the output rate and the most voices allowed at once.
 */
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include "BankFixtures.h"

using rvaudio::Mixer;

namespace {

// Every sample tells its own position: index 0 is 100 and index 49 is 590, so a skipped or
// repeated sample shows at once. The longest ramp used, 1000 samples, ends at 10090, well inside
// 16 bits.
std::shared_ptr<rvaudio::Sound> ramp(size_t n, bool loop, uint32_t rate = 32000) {
    auto s = std::make_shared<rvaudio::Sound>();
    s->sampleRate = rate;
    s->loop = loop;
    for (size_t i = 0; i < n; ++i) s->samples.push_back(int16_t(100 + 10 * i));
    return s;
}

std::vector<int16_t> mix(Mixer& m, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames));
    m.mix(out.data(), frames);
    return out;
}

TEST(Mixer, LoopsWithoutAGapAcrossBlockBoundaries) {
    Mixer m(32000, 8);
    const auto s = ramp(100, true);
    const Mixer::VoiceId v = m.play(s, 1.0f);
    std::vector<int16_t> heard;
    // The blocks end at 37, 137, 300 and 350, so the loop's seam falls inside a block and also
    // exactly between two.
    for (int block : {37, 100, 163, 50}) {
        auto b = mix(m, block);
        heard.insert(heard.end(), b.begin(), b.end());
    }
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], s->samples[i % 100]) << "sample " << i;
    EXPECT_TRUE(m.isPlaying(v));
}

TEST(Mixer, OneShotEndsWithSilenceAndLeavesTheVoiceList) {
    Mixer m(32000, 8);
    const Mixer::VoiceId v = m.play(ramp(50, false), 1.0f);
    auto b = mix(m, 80);
    EXPECT_EQ(b[49], 100 + 10 * 49);
    for (int i = 50; i < 80; ++i) EXPECT_EQ(b[size_t(i)], 0);
    EXPECT_FALSE(m.isPlaying(v));
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST(Mixer, PauseIsExactSilenceAndResumesWhereItStopped) {
    Mixer m(32000, 8);
    const auto s = ramp(1000, false);
    m.play(s, 1.0f);
    mix(m, 100);
    const uint64_t mixed = m.framesMixed();
    m.setPaused(true);
    for (int16_t x : mix(m, 200)) ASSERT_EQ(x, 0);
    EXPECT_EQ(m.lastLevel().peak, 0.0f);
    EXPECT_EQ(m.framesMixed(), mixed);
    m.setPaused(false);
    auto b = mix(m, 10);
    EXPECT_EQ(b[0], s->samples[100]);
}

TEST(Mixer, VolumeChangeRampsOverOneBlockThenHolds) {
    Mixer m(32000, 8);
    auto s = std::make_shared<rvaudio::Sound>();
    s->loop = true;
    s->samples.assign(64, 10000);
    const Mixer::VoiceId v = m.play(s, 1.0f);
    m.setVolume(v, 0.0f);
    auto b = mix(m, 100);
    EXPECT_EQ(b[0], 10000);  // the ramp starts where the volume was
    // Over 100 frames the volume falls by about a hundredth per sample, so the last one is near
    // 100, under the limit of 200 below.
    for (size_t i = 1; i < b.size(); ++i) ASSERT_LE(b[i], b[i - 1]);
    EXPECT_LT(b.back(), 200);
    for (int16_t x : mix(m, 100)) ASSERT_EQ(x, 0);
    EXPECT_TRUE(m.isPlaying(v));  // silent, not stopped
}

TEST(Mixer, SumsVoicesAndClipsInsteadOfWrapping) {
    Mixer m(32000, 8);
    auto s = std::make_shared<rvaudio::Sound>();
    s->samples.assign(10, 30000);
    m.play(s, 1.0f);
    m.play(s, 1.0f);
    auto b = mix(m, 10);
    // The sum is 60000, which would wrap to -5536 in 16 bits.
    EXPECT_EQ(b[0], 32767);
    EXPECT_FLOAT_EQ(m.lastLevel().peak, 32767.0f / 32768.0f);
}

TEST(Mixer, ResamplesOtherRates) {
    Mixer m(32000, 8);
    const Mixer::VoiceId v = m.play(ramp(100, false, 16000), 1.0f);
    auto b = mix(m, 150);
    EXPECT_EQ(b[0], 100);
    EXPECT_EQ(b[1], 105);  // halfway between the first two samples
    EXPECT_EQ(b[2], 110);
    EXPECT_TRUE(m.isPlaying(v));
    mix(m, 60);
    EXPECT_FALSE(m.isPlaying(v));  // 100 samples at half rate last 200 output samples
}

TEST(Mixer, VoiceLimitStealsTheOldestOneShotNeverALoop) {
    Mixer m(32000, 2);
    const Mixer::VoiceId loop = m.play(ramp(10, true), 1.0f);
    const Mixer::VoiceId shot = m.play(ramp(1000, false), 1.0f);
    const Mixer::VoiceId next = m.play(ramp(1000, false), 1.0f);
    EXPECT_TRUE(m.isPlaying(loop));
    EXPECT_FALSE(m.isPlaying(shot));
    EXPECT_TRUE(m.isPlaying(next));
    m.stop(next);
    m.play(ramp(10, true), 1.0f);
    // An id of 0 means that no voice was started.
    EXPECT_EQ(m.play(ramp(10, false), 1.0f), 0u);  // only loops left: refused
}

}  // namespace
