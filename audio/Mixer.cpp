/*
 * Keeps the list of playing voices and sums them into 16-bit blocks. play() adds a voice; mix()
 * then has render() add each voice's samples to a float buffer and advance its position, drops the
 * voices that ended, and clamps the sum into the output. Calls that touch voice state take _mutex,
 * so a block is mixed from one unchanging set of voices and volumes.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundStream.h"

namespace rvaudio {

Mixer::Mixer(uint32_t sampleRate, int maxVoices) : _sampleRate(sampleRate), _maxVoices(std::max(1, maxVoices)) {}

// The caller must hold _mutex and use the pointer only while holding it: adding or erasing voices
// can move them in the vector.
Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    for (const Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

Mixer::VoiceId Mixer::play(std::shared_ptr<const Sound> sound, float volume) {
    // An empty sound would leave render() no length to wrap by, and a zero rate would give a step
    // of 0, a voice that never advances.
    if (!sound || sound->isEncoded() || sound->deferred || sound->frames() == 0 || sound->sampleRate == 0) return 0;
    std::lock_guard lock(_mutex);
    if (int(_voices.size()) >= _maxVoices) {
        auto oldest = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.sound->loop; });
        if (oldest == _voices.end()) return 0;
        _voices.erase(oldest);
    }
    Voice v;
    v.id = _nextId++;
    // A 16000 Hz sound in a 32000 Hz mix steps 0.5 source samples per output sample.
    v.step = double(sound->sampleRate) / double(_sampleRate);
    v.sound = std::move(sound);
    v.volume = v.appliedVolume = std::max(0.0f, volume);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [id](const Voice& v) { return v.id == id; });
}

void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* v = find(id)) v->volume = std::max(0.0f, volume);
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(_mutex);
    return find(id) != nullptr;
}

double Mixer::position(VoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = find(id);
    return v ? v->position : 0.0;
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(_mutex);
    _paused = paused;
}

bool Mixer::isPaused() const {
    std::lock_guard lock(_mutex);
    return _paused;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _master = std::max(0.0f, volume);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(_mutex);
    return _master;
}

int Mixer::voiceCount() const {
    std::lock_guard lock(_mutex);
    return int(_voices.size());
}

Mixer::Level Mixer::lastLevel() const {
    std::lock_guard lock(_mutex);
    return _level;
}

uint64_t Mixer::framesMixed() const {
    std::lock_guard lock(_mutex);
    return _framesMixed;
}

bool Mixer::render(Voice& voice, float gain0, float gain1, float* acc, int frames) {
    const Sound& sound = *voice.sound;
    const size_t total = sound.frames();
    const double n = double(total);
    const bool loop = sound.loop;
    // A streamed sound decodes as far as this block reaches (one sample beyond, for the
    // interpolation); what it cannot decode plays as silence, so the voice keeps its length.
    const int16_t* s = sound.samples.data();
    size_t ready = total;
    if (sound.stream) {
        // From position 100, 512 frames at step 0.5 give 358 samples, enough for the last pair
        // read, 355 and 356.
        const double reach = voice.position + double(frames) * voice.step + 2.0;
        ready = sound.stream->decodeTo(reach >= n ? total : size_t(reach));
        // Fetched after decodeTo(), because decoding can grow the buffer and move it.
        s = sound.stream->data();
    }
    auto at = [s, ready](size_t i) { return i < ready ? s[i] : int16_t(0); };
    // The last frame stops one increment short of gain1, which is where the next block's ramp
    // starts.
    const float dg = frames > 0 ? (gain1 - gain0) / float(frames) : 0.0f;
    float gain = gain0;
    double pos = voice.position;
    if (voice.step == 1.0) {
        // Same rate as the output: whole-sample positions, copied exactly (at unit gain the
        // output equals the sound's own samples, which the loop tests rely on).
        size_t i = size_t(pos);
        for (int f = 0; f < frames; ++f, gain += dg) {
            // A loop that ends exactly at a block's edge keeps i == total and wraps here in the
            // next block.
            if (i >= total) {
                if (!loop) {
                    voice.position = n;
                    return false;
                }
                i = 0;
            }
            acc[f] += float(at(i++)) * gain;
        }
        voice.position = double(i);
        return loop || i < total;
    }
    for (int f = 0; f < frames; ++f, gain += dg) {
        if (pos >= n) {
            if (!loop) {
                voice.position = n;
                return false;
            }
            // Removes all whole lengths at once, as a step may exceed a very short loop: with n =
            // 10, 25.5 becomes 5.5.
            pos -= n * std::floor(pos / n);
        }
        const size_t i = size_t(pos);
        const double frac = pos - double(i);
        // The last sample blends into the first in a loop and into itself in a one-shot.
        const size_t j = i + 1 < total ? i + 1 : (loop ? 0 : i);
        const int16_t si = at(i), sj = at(j);
        acc[f] += float(si + (sj - si) * frac) * gain;
        pos += voice.step;
    }
    voice.position = pos;
    return loop || pos < n;
}

void Mixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(_mutex);
    if (_paused) {
        std::fill(out, out + frames, int16_t(0));
        _level = {};
        return;
    }
    _acc.assign(size_t(frames), 0.0f);
    for (size_t k = 0; k < _voices.size();) {
        Voice& v = _voices[k];
        const bool alive = render(v, v.appliedVolume * _master, v.volume * _master, _acc.data(), frames);
        v.appliedVolume = v.volume;
        if (alive) {
            ++k;
        } else {
            // k stays, since the next voice moves into this place; erasing in order keeps the
            // oldest voice first for play().
            _voices.erase(_voices.begin() + long(k));
        }
    }
    double sumSq = 0;
    float peak = 0;
    for (int f = 0; f < frames; ++f) {
        // Clamped only after all voices are summed: 30000 + 10000 saturates at 32767 instead of
        // wrapping.
        const float x = std::clamp(_acc[f], -32768.0f, 32767.0f);
        out[f] = int16_t(std::lrint(x));
        const float a = std::fabs(x) / 32768.0f;
        peak = std::max(peak, a);
        sumSq += double(a) * a;
    }
    _level.peak = peak;
    _level.rms = float(std::sqrt(sumSq / frames));
    _framesMixed += uint64_t(frames);
}

}  // namespace rvaudio
