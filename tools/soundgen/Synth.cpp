/*
 * Generates and processes the samples behind every effect and music loop. The add functions turn
 * seconds into a start index and a length, then add one voice sample by sample until it ends or
 * the buffer does, so they can overlap freely. Whole-buffer steps such as lowPass, normalize and
 * foldTail work in place on the mix so far, and toPcm converts the result last. Noise voices
 * advance the caller's Random once per sample written, so their order affects the output.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rounds to the nearest sample; zero and negative times become index 0, so the conversion to
// size_t never sees a negative value.
size_t at(double t) { return t <= 0 ? 0 : size_t(std::lround(t * kRate)); }

// Band-limited sawtooth by summing harmonics under the Nyquist limit.
double saw(double phase, double hz, int maxHarmonics) {
    double v = 0;
    // Stops at 14400 Hz, a margin below the 16000 Hz Nyquist limit, because higher harmonics would
    // fold back as false tones.
    for (int k = 1; k <= maxHarmonics && k * hz < kRate * 0.45; ++k) v += std::sin(phase * k) / k;
    return v * 0.6;
}

}  // namespace

Buffer::Buffer(double seconds) : _s(at(seconds), 0.0f) {}

Buffer Buffer::ofSamples(size_t samples) {
    Buffer b(0);
    b._s.assign(samples, 0.0f);
    return b;
}

void Buffer::normalize(float peak) {
    float m = 0;
    for (float x : _s) m = std::max(m, std::fabs(x));
    // Covers silent and empty buffers, where the division below would be by zero.
    if (m <= 0) return;
    const float g = peak / m;
    for (float& x : _s) x *= g;
}

void Buffer::foldTail(size_t loopSamples) {
    if (loopSamples == 0 || loopSamples >= _s.size()) return;
    // The remainder wraps a tail longer than the loop: with a loop of 4 and 10 samples, indices 4
    // to 9 are added to 0, 1, 2, 3, 0, 1.
    for (size_t i = loopSamples; i < _s.size(); ++i) _s[(i - loopSamples) % loopSamples] += _s[i];
    _s.resize(loopSamples);
}

void Buffer::fadeEdges(double seconds) {
    // Capping at half the buffer keeps the two ramps from overlapping. If n is 0 the loop is
    // skipped, so the division by n is never reached.
    const size_t n = std::min(at(seconds), _s.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        _s[i] *= g;
        _s[_s.size() - 1 - i] *= g;
    }
}

uint32_t Random::next() {
    // A state of zero would stay zero through all three steps, which is why the constructor
    // replaces a zero seed. From seed 1 the first result is 270369.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest value stays just below 1
// instead of rounding up to it.
float Random::uniform() { return float(next() >> 8) / float(1u << 23) - 1.0f; }

// Note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880 Hz.
double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void addBell(Buffer& b, double t0, double hz, float amp, double decay) {
    static const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static const double level[] = {1.0, 0.45, 0.3, 0.15, 0.08};
    const size_t start = at(t0);
    // By this time the fundamental has decayed to exp(-7), under 0.1 percent, so stopping makes no
    // audible step.
    const size_t len = at(7.0 / decay);
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.002);
        double v = 0;
        for (int p = 0; p < 5; ++p) {
            // Leaves out partials that would alias: at 3136 Hz the last one would be at about
            // 16934 Hz and is skipped.
            if (hz * ratio[p] > kRate * 0.45) continue;
            v += level[p] * std::exp(-t * decay * std::sqrt(ratio[p])) * std::sin(kTwoPi * hz * ratio[p] * t);
        }
        b[start + i] += float(amp * attack * v * 0.5);
    }
}

void addMallet(Buffer& b, double t0, double hz, float amp, double decay) {
    const size_t start = at(t0);
    const size_t len = at(6.0 / decay);
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.003);
        const double v = std::sin(kTwoPi * hz * t) * std::exp(-t * decay) +
                         0.25 * std::sin(kTwoPi * hz * 3.93 * t) * std::exp(-t * decay * 4.0);
        b[start + i] += float(amp * attack * v);
    }
}

void addPad(Buffer& b, double t0, double dur, double hz, float amp) {
    const size_t start = at(t0);
    const double release = 0.6;
    const size_t len = at(dur + release);
    // Short notes get a shorter attack so that they still reach full level: 0.8 s gives about 0.27
    // s.
    const double attack = std::min(0.5, dur / 3);
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        double env = std::min(1.0, t / attack);
        if (t > dur) env *= std::max(0.0, 1.0 - (t - dur) / release);
        auto tri = [](double phase) { return 2.0 / 3.14159265 * std::asin(std::sin(phase)); };
        // The two triangles sit 0.3 percent either side of hz, so at 220 Hz they beat about 1.3
        // times a second.
        const double v = tri(kTwoPi * hz * 1.003 * t) + tri(kTwoPi * hz * 0.997 * t) + 0.3 * std::sin(kTwoPi * hz * 2 * t);
        b[start + i] += float(amp * env * v * 0.4);
    }
}

void addBrass(Buffer& b, double t0, double dur, double hz, float amp) {
    const size_t start = at(t0);
    const double release = 0.12;
    const size_t len = at(dur + release);
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.03);
        if (t > dur) env *= std::max(0.0, 1.0 - (t - dur) / release);
        // Brightness opens with the attack: fewer harmonics at the very start.
        const int harmonics = 2 + int(std::min(1.0, t / 0.08) * 10);
        b[start + i] += float(amp * env * saw(kTwoPi * hz * t, hz, harmonics));
    }
}

void addDrum(Buffer& b, double t0, double hz0, double hz1, float amp, double decay) {
    const size_t start = at(t0);
    const size_t len = at(6.0 / decay);
    double phase = 0;
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = hz1 + (hz0 - hz1) * std::exp(-t * 30.0);
        // The phase is accumulated because the pitch changes; multiplying the current hz by t
        // would give the wrong pitch during the fall.
        phase += kTwoPi * hz / kRate;
        const double attack = std::min(1.0, t / 0.001);
        b[start + i] += float(amp * attack * std::sin(phase) * std::exp(-t * decay));
    }
}

void addNoiseHit(Buffer& b, Random& rng, double t0, float amp, double decay, float brightness) {
    const size_t start = at(t0);
    const size_t len = at(6.0 / decay);
    float low = 0;
    // A higher brightness means a smaller a, and n - low works out as a times the difference from
    // the previous low. The hit therefore loses more lows and also gets quieter.
    const float a = std::clamp(1.0f - brightness, 0.0f, 0.99f);
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const float n = rng.uniform();
        low = a * low + (1 - a) * n;  // the hit is what this one-pole low-pass leaves out
        b[start + i] += float(amp * (n - low) * std::exp(-t * decay));
    }
}

void addVoice(Buffer& b, double t0, double dur, const std::vector<PitchPoint>& contour, float amp, double formantHz,
              double vibratoHz, double vibratoDepth, int harmonics) {
    const size_t start = at(t0);
    const size_t len = at(dur);
    double phase = 0;
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // Used once t passes the last point, so the contour needs at least one entry.
        double hz = contour.back().hz;
        for (size_t k = 0; k + 1 < contour.size(); ++k) {
            // The half-open test also rules out a zero-length segment, so the division is defined.
            // For 260 Hz at 0 s and 520 Hz at 0.25 s, t = 0.125 gives 390 Hz.
            if (t >= contour[k].t && t < contour[k + 1].t) {
                const double u = (t - contour[k].t) / (contour[k + 1].t - contour[k].t);
                hz = contour[k].hz + (contour[k + 1].hz - contour[k].hz) * u;
                break;
            }
        }
        hz *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
        phase += kTwoPi * hz / kRate;
        double v = 0;
        for (int k = 1; k <= harmonics && k * hz < kRate * 0.45; ++k) {
            // Harmonics near the formant ring out; the rest roll off.
            const double d = (k * hz - formantHz) / (formantHz * 0.6);
            v += std::sin(phase * k) * (1.0 / k + 0.8 * std::exp(-d * d));
        }
        // The 0.12 s release lies inside dur, unlike in addPad and addBrass, where it follows dur.
        const double env = std::min(1.0, t / 0.04) * std::min(1.0, (dur - t) / 0.12);
        b[start + i] += float(amp * env * v * 0.35);
    }
}

void addNoiseSweep(Buffer& b, Random& rng, double t0, double dur, double hz0, double hz1, float amp, double q) {
    const size_t start = at(t0);
    const size_t len = at(dur);
    double low = 0, band = 0;
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double u = t / dur;
        // Moves by equal ratios, not equal steps: halfway from 500 to 4000 Hz it is at about 1414
        // Hz. Both ends must be above zero.
        const double hz = hz0 * std::pow(hz1 / hz0, u);
        // Chamberlin state-variable filter; stable for these cut-offs at this rate.
        const double f = 2.0 * std::sin(3.14159265 * std::min(hz, kRate * 0.2) / kRate);
        // Uses low and band from the previous sample, so it must come before their updates. A
        // larger q damps less and narrows the band.
        const double high = rng.uniform() - low - band / q;
        band += f * high;
        low += f * band;
        const double env = std::sin(3.14159265 * u);
        b[start + i] += float(amp * env * band);
    }
}

void lowPass(Buffer& b, double cutoffHz) {
    const double a = std::exp(-kTwoPi * cutoffHz / kRate);
    double y = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        y = (1 - a) * b[i] + a * y;
        b[i] = float(y);
    }
}

std::vector<int16_t> toPcm(const Buffer& b) {
    std::vector<int16_t> out(b.size());
    // Clamping comes before the narrowing cast, so a peak above full scale flattens at the limit
    // instead of wrapping to the opposite sign.
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = int16_t(std::lrint(std::clamp(b[i] * 32767.0f, -32768.0f, 32767.0f)));
    return out;
}

}  // namespace soundgen
