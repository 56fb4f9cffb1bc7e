#pragma once
// What the player's "Reduced motion" setting (PlayerSettings) does to what moves, in one place so
// every screen calms the same way:
//   - shakes of the board and of the screen keep their length but move nothing (strength 0: the
//     shake still draws its random offsets, so every later draw, boards included, is the same
//     as with the setting off);
//   - the light beams stand still instead of turning, and the orbs glow without pulsing;
//   - a burst of particles throws a third as many, half as fast.
// With the setting off each of these returns what it was given.
namespace rv {
class ParticleSystemQuad;
}

class ReducedMotion {
public:
    static bool isOn();
    // The strength a shake of `strength` runs with.
    static float shake(float strength);
    // Whether the light beams turn and the orbs pulse.
    static bool lightMoves() { return !isOn(); }
    // Calms `burst` (may be null) when the setting is on; returns it.
    static rv::ParticleSystemQuad* calm(rv::ParticleSystemQuad* burst);

    static constexpr int kBurstShare = 3;       // a third of the particles
    static constexpr float kBurstSpeed = 0.5f;  // at half the speed
};
