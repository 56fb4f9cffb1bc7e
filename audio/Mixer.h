#pragma once
// The software mixer: sums every playing voice into mono 16-bit output at one fixed rate.
//
// Thread-safe: mix() runs on the sound device's thread (or, with the null output, inside
// Studio::System::update on the main thread); every other call comes from the main thread. One
// mutex guards all voice state; mix() holds it for one block only.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/Sound.h"

namespace rvaudio {

class Mixer {
public:
    using VoiceId = uint64_t;  // never reused; 0 is "no voice"

    struct Level {
        float peak = 0;  // of the last mixed block, 0..1
        float rms = 0;
    };

    // `sampleRate` is the output rate; `maxVoices` bounds how many play at once: starting one
    // more steals the oldest one-shot voice (a loop is never stolen; with only loops playing the
    // new voice is refused and play() returns 0).
    Mixer(uint32_t sampleRate, int maxVoices);

    // `sound` holds its samples or a stream (decoded here as the blocks reach it); a sound still
    // compressed, or empty, is refused (0).
    VoiceId play(std::shared_ptr<const Sound> sound, float volume);
    void stop(VoiceId id);
    // Linear gain, 0 = silent. A change ramps over one block, so volume steps do not click.
    void setVolume(VoiceId id, float volume);
    // False once the voice ended (a one-shot reached its end), was stopped or was stolen.
    bool isPlaying(VoiceId id) const;
    // Play position in the sound's own samples (wraps for loops); 0 for a voice that ended.
    double position(VoiceId id) const;

    // Master pause: output is exact silence and no voice advances, so resuming continues each
    // sound from where it was.
    void setPaused(bool paused);
    bool isPaused() const;
    void setMasterVolume(float volume);
    float masterVolume() const;

    // Mixes `frames` samples into `out`, advancing every voice.
    void mix(int16_t* out, int frames);

    uint32_t sampleRate() const { return _sampleRate; }
    int voiceCount() const;
    Level lastLevel() const;
    uint64_t framesMixed() const;  // voice-advancing frames only: paused blocks do not count

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Sound> sound;
        double position = 0;  // in source samples
        double step = 1;      // source samples per output sample
        float volume = 1;
        float appliedVolume = 1;  // where the ramp starts at the next block
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    // Adds one voice's block into `acc`; false when the voice reached its end.
    static bool render(Voice& voice, float gain0, float gain1, float* acc, int frames);

    const uint32_t _sampleRate;
    const int _maxVoices;
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;  // in start order, so the front one is the oldest
    std::vector<float> _acc;
    VoiceId _nextId = 1;
    bool _paused = false;
    float _master = 1;
    Level _level;
    uint64_t _framesMixed = 0;
};

}  // namespace rvaudio
