/*
 * Renders each one-shot effect by mixing a few voices from the synth kit into a buffer just long
 * enough for them, then handing it to finish() for its level and edges. Voice amplitudes matter
 * only relative to one another, since the peak passed to finish() sets the final loudness. A
 * low-pass acts on the whole buffer, so it shapes only what was added before it. Noise comes from
 * a generator local to the function with a fixed seed, so effects can render on parallel threads
 * and still repeat exactly.
 */
#include "Effects.h"

#include <cmath>

namespace soundgen {
namespace {

// The fade runs last because it must leave the ends at zero. It covers 3 ms, 96 samples at 32 kHz,
// so a peak inside that stretch ends up below `peak`.
Buffer finish(Buffer b, float peak) {
    b.normalize(peak);
    b.fadeEdges(0.003);
    return b;
}

}  // namespace

Buffer symbolChime(int symbol) {
    static const int notes[] = {72, 74, 76, 79, 81};  // C5 D5 E5 G5 A5
    // `symbol` must be at least 1: 6 wraps round to 72, but 0 would give index -1, as % keeps the
    // sign.
    const int n = notes[(symbol - 1) % 5];
    Buffer b(1.1);
    addBell(b, 0, noteHz(n), 1.0f, 4.0);
    addMallet(b, 0, noteHz(n - 12), 0.25f, 9.0);  // a soft body under the chime
    return finish(std::move(b), 0.7f);
}

Buffer blockRise() {
    Buffer b(1.2);
    Random rng(11);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // Rises linearly for 0.25 s, holds at 1 until 0.5 s, then decays: at 1.0 s it is
        // exp(-2.5), about 0.08.
        const double env = std::min(1.0, t / 0.25) * std::exp(-std::max(0.0, t - 0.5) * 5.0);
        b[i] = float(env * rng.uniform());
    }
    // Two passes give a steeper cut than one. They come before the drums, which therefore keep
    // their full tone.
    lowPass(b, 140);
    lowPass(b, 220);
    addDrum(b, 0.0, 70, 45, 0.5f, 3.0);
    addDrum(b, 0.35, 80, 50, 0.35f, 5.0);
    return finish(std::move(b), 0.75f);
}

Buffer coinAppear() {
    Buffer b(0.65);
    const int notes[] = {91, 96, 100, 103};  // G6 C7 E7 G7
    for (int i = 0; i < 4; ++i) addBell(b, 0.05 * i, noteHz(notes[i]), 0.8f - 0.12f * i, 9.0);
    return finish(std::move(b), 0.55f);
}

Buffer blockCrack() {
    Buffer b(0.55);
    Random rng(23);
    addNoiseHit(b, rng, 0.0, 1.0f, 40.0, 0.7f);
    for (int i = 0; i < 9; ++i) {
        // Time and level are drawn in separate statements, which fixes the order of the draws.
        // Times fall between 0.02 and 0.32 s.
        const double t = 0.02 + 0.3 * (double(rng.next() % 1000) / 1000.0);
        addNoiseHit(b, rng, t, 0.35f + 0.3f * float(rng.next() % 100) / 100.0f, 120.0, 0.85f);
    }
    addDrum(b, 0.0, 160, 70, 0.6f, 14.0);
    return finish(std::move(b), 0.8f);
}

Buffer userStrike() {
    Buffer b(0.6);
    Random rng(5);
    addDrum(b, 0.0, 120, 38, 1.0f, 7.0);
    addNoiseHit(b, rng, 0.0, 0.3f, 60.0, 0.3f);
    lowPass(b, 1800);
    return finish(std::move(b), 0.85f);
}

Buffer elephantCall() {
    Buffer b(1.15);
    addVoice(b, 0.0, 1.1, {{0, 260}, {0.25, 520}, {0.7, 470}, {1.1, 380}}, 1.0f, 900, 6.5, 0.02, 14);
    lowPass(b, 3000);
    return finish(std::move(b), 0.75f);
}

Buffer catCall() {
    Buffer b(0.75);
    addVoice(b, 0.0, 0.72, {{0, 480}, {0.22, 760}, {0.5, 640}, {0.72, 420}}, 1.0f, 1400, 5.0, 0.01, 10);
    return finish(std::move(b), 0.7f);
}

Buffer gameOver() {
    Buffer b(2.4);
    const int line[] = {69, 65, 62};  // A4 F4 D4, falling
    for (int i = 0; i < 3; ++i) addBrass(b, 0.22 * i, 0.18, noteHz(line[i]), 0.6f);
    // Dropped an octave, the notes are 45, 48 and 52.
    for (int n : {57, 60, 64}) addBrass(b, 0.7, 1.3, noteHz(n - 12), 0.35f);  // A minor, low and held
    addDrum(b, 0.7, 90, 40, 0.8f, 4.0);
    lowPass(b, 2500);
    return finish(std::move(b), 0.8f);
}

Buffer acquireTreasure() {
    Buffer b(1.7);
    const int line[] = {72, 76, 79};  // C5 E5 G5, a rising call
    for (int i = 0; i < 3; ++i) addBrass(b, 0.11 * i, 0.1, noteHz(line[i]), 0.6f);
    for (int n : {72, 76, 79, 84}) addBrass(b, 0.36, 0.9, noteHz(n), 0.3f);
    // Whole-tone steps from 96 to 104, the first struck together with the chord at 0.36 s.
    for (int i = 0; i < 5; ++i) addBell(b, 0.36 + 0.07 * i, noteHz(96 + 2 * i), 0.25f, 6.0);
    lowPass(b, 5000);
    return finish(std::move(b), 0.8f);
}

Buffer blackCoin() {
    Buffer b(1.35);
    addVoice(b, 0.0, 1.3, {{0, 92}, {0.6, 70}, {1.3, 52}}, 1.0f, 300, 3.0, 0.04, 20);
    // Lies 1 to 1.5 Hz above the first voice, so the two beat slowly against each other.
    addVoice(b, 0.0, 1.3, {{0, 93.5}, {0.6, 71}, {1.3, 53}}, 0.7f, 300, 2.3, 0.03, 20);
    lowPass(b, 900);
    return finish(std::move(b), 0.8f);
}

Buffer treasureOption() {
    Buffer b(1.0);
    const int line[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) addBell(b, 0.06 * i, noteHz(line[i]), 0.7f, 5.0);
    return finish(std::move(b), 0.65f);
}

Buffer hudPositive() {
    Buffer b(0.2);
    addMallet(b, 0.0, noteHz(81), 0.8f, 30.0);
    addMallet(b, 0.06, noteHz(88), 0.8f, 25.0);
    return finish(std::move(b), 0.6f);
}

Buffer hudNegative() {
    Buffer b(0.25);
    addBrass(b, 0.0, 0.07, noteHz(52), 0.6f);
    addBrass(b, 0.09, 0.09, noteHz(47), 0.6f);
    lowPass(b, 1800);
    return finish(std::move(b), 0.6f);
}

Buffer coinCount() {
    Buffer b(0.08);
    Random rng(3);
    addBell(b, 0.0, 2637, 0.8f, 60.0);
    addNoiseHit(b, rng, 0.0, 0.2f, 300.0, 0.9f);
    return finish(std::move(b), 0.45f);
}

Buffer relicActivate() {
    Buffer b(1.5);
    Random rng(17);
    // Steps of a minor third: 76, 79, 82, 85, 88, 91.
    for (int i = 0; i < 6; ++i) addBell(b, 0.08 * i, noteHz(76 + 3 * i), 0.4f, 3.5);
    addPad(b, 0.0, 0.8, noteHz(64), 0.5f);
    addPad(b, 0.0, 0.8, noteHz(71), 0.4f);
    addNoiseSweep(b, rng, 0.0, 1.0, 800, 6000, 0.4f, 4.0);
    return finish(std::move(b), 0.7f);
}

Buffer swipe() {
    Buffer b(0.36);
    Random rng(29);
    addNoiseSweep(b, rng, 0.0, 0.35, 500, 4000, 1.0f, 2.5);
    return finish(std::move(b), 0.6f);
}

Buffer buttonPress() {
    // Short and low so that a run of taps through the menus never tires: every game action has
    // its own louder, longer sound above it.
    Buffer b(0.09);
    Random rng(31);
    addMallet(b, 0.0, noteHz(64), 0.9f, 55.0);
    addMallet(b, 0.0, noteHz(76), 0.3f, 80.0);
    addNoiseHit(b, rng, 0.0, 0.25f, 260.0, 0.6f);
    lowPass(b, 3500);
    return finish(std::move(b), 0.45f);
}

}  // namespace soundgen
