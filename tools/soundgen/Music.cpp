#include "Music.h"

#include <array>

namespace soundgen {
namespace {

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    bool minor;
};

struct Arrangement {
    double bpm;
    std::vector<Chord> bars;
    uint32_t seed;
    bool driving;  // the level music: busier drums and a lead an octave up
};

Buffer render(const Arrangement& a) {
    const double beat = 60.0 / a.bpm;
    const size_t beatSamples = size_t(kRate * beat + 0.5);
    const size_t loopSamples = beatSamples * 4 * a.bars.size();
    // Two seconds of tail for ringing notes; foldTail() lays it back over the start.
    Buffer b = Buffer::ofSamples(loopSamples + 2 * kRate);
    Random rng(a.seed);
    const double barLen = 4 * beat;
    for (size_t bar = 0; bar < a.bars.size(); ++bar) {
        const Chord c = a.bars[bar];
        const double t = bar * barLen;
        const std::array<int, 3> triad = {c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
        // Pad: the chord, held for the bar.
        for (int n : triad) addPad(b, t, barLen * 0.95, noteHz(n + 12), 0.07f);
        // Bass on beats 1 and 3 (and the "and" of 4 in the level music).
        addMallet(b, t, noteHz(c.root - 12), 0.45f, 3.0);
        addMallet(b, t + 2 * beat, noteHz(c.root - 12 + 7), 0.35f, 3.0);
        if (a.driving) addMallet(b, t + 3.5 * beat, noteHz(c.root - 12), 0.3f, 5.0);
        // Mallet arpeggio in eighths over the chord tones.
        static const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            const int n = triad[size_t(pattern[e])] + 24 + ((e == 5) ? 12 : 0);
            addMallet(b, t + e * beat / 2, noteHz(n), e % 2 ? 0.12f : 0.17f, 7.0);
        }
        // Lead: a chime on chosen beats, picked from the chord and its pentatonic neighbours.
        static const int colour[5] = {0, 3, 5, 7, 10};  // minor pentatonic over the root
        for (int q = 0; q < 4; ++q) {
            if (rng.next() % 3 == 0) continue;
            const int n = c.root + (a.driving ? 36 : 24) + colour[rng.next() % 5];
            addBell(b, t + q * beat + ((rng.next() % 2) ? beat / 2 : 0), noteHz(n), 0.16f, 3.0);
        }
        // Drums: low tom on 1 (and 3), shaker on the off-beats.
        for (int q = 0; q < 4; ++q) {
            if (q == 0 || (q == 2 && a.driving)) addDrum(b, t + q * beat, 110, 55, 0.5f, 9.0);
            if (a.driving && (q == 1 || q == 3)) addDrum(b, t + q * beat, 210, 120, 0.22f, 14.0);
            addNoiseHit(b, rng, t + q * beat + beat / 2, 0.06f, 45.0, 0.8f);
            if (a.driving) addNoiseHit(b, rng, t + q * beat + beat / 4 * 3, 0.035f, 60.0, 0.85f);
        }
    }
    b.foldTail(loopSamples);
    b.normalize(0.6f);
    return b;
}

}  // namespace

Buffer mainTitleLoop() {
    // Am F C G | Am F Dm E | Am F G E: the last bar leads back to the first.
    return render({96.0,
                   {{57, true}, {53, false}, {48, false}, {55, false},
                    {57, true}, {53, false}, {50, true}, {52, false},
                    {57, true}, {53, false}, {55, false}, {52, false}},
                   0x5EED01u, false});
}

Buffer levelLoop() {
    // Dm C Bb C | Dm F C A, twice with a turn in the second half.
    return render({120.0,
                   {{50, true}, {48, false}, {46, false}, {48, false},
                    {50, true}, {53, false}, {48, false}, {57, false},
                    {50, true}, {48, false}, {46, false}, {45, false},
                    {46, false}, {48, false}, {55, true}, {57, false}},
                   0x5EED02u, true});
}

}  // namespace soundgen
