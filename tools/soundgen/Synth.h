#pragma once
// Small synthesis kit for the game's sounds: a float buffer at one sample rate and the voices
// the sounds are built from. Deterministic: the only randomness is a seeded generator, so every
// build makes the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 32000;

// A mono float buffer; time arguments are seconds from its start, amplitudes linear (1 = full).
class Buffer {
public:
    explicit Buffer(double seconds);
    static Buffer ofSamples(size_t samples);

    size_t size() const { return _s.size(); }
    float& operator[](size_t i) { return _s[i]; }
    float operator[](size_t i) const { return _s[i]; }
    std::vector<float>& data() { return _s; }

    // Scales to the given peak (no change for a silent buffer).
    void normalize(float peak);
    // Loop seam: folds everything from `loopSamples` on back onto the start and cuts there, so
    // ringing notes carry across the seam and the loop has no click.
    void foldTail(size_t loopSamples);
    // Short linear fade at both ends (one-shots start and end at zero).
    void fadeEdges(double seconds);

private:
    std::vector<float> _s;
};

// xorshift32: the one random source of the synthesiser.
class Random {
public:
    explicit Random(uint32_t seed) : _state(seed ? seed : 1u) {}
    uint32_t next();
    float uniform();  // [-1, 1)
private:
    uint32_t _state;
};

double noteHz(int midiNote);

// Bell / chime: inharmonic partials, each decaying faster the higher it is.
void addBell(Buffer& b, double t0, double hz, float amp, double decay);
// Mallet (marimba-like): fundamental plus a fourth-harmonic knock, quick decay.
void addMallet(Buffer& b, double t0, double hz, float amp, double decay);
// Soft pad: detuned triangle pair with slow attack and release, over `dur` seconds.
void addPad(Buffer& b, double t0, double dur, double hz, float amp);
// Brass-like: band-limited sawtooth with an opening brightness, held `dur` seconds.
void addBrass(Buffer& b, double t0, double dur, double hz, float amp);
// Drum: sine whose pitch falls from hz0 to hz1, exponential decay.
void addDrum(Buffer& b, double t0, double hz0, double hz1, float amp, double decay);
// Noise hit, high-passed: shakers, clicks and cracks.
void addNoiseHit(Buffer& b, Random& rng, double t0, float amp, double decay, float brightness);
// Pitched voice with a pitch contour (linear between points, with vibrato) and a formant.
struct PitchPoint {
    double t;  // seconds from t0
    double hz;
};
void addVoice(Buffer& b, double t0, double dur, const std::vector<PitchPoint>& contour, float amp,
              double formantHz, double vibratoHz, double vibratoDepth, int harmonics);
// Filtered noise through a band-pass sweeping from hz0 to hz1.
void addNoiseSweep(Buffer& b, Random& rng, double t0, double dur, double hz0, double hz1, float amp, double q);

// One-pole low-pass over the whole buffer.
void lowPass(Buffer& b, double cutoffHz);

// To 16-bit samples (rounded, clipped).
std::vector<int16_t> toPcm(const Buffer& b);

}  // namespace soundgen
