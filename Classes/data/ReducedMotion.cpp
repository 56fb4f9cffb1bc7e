/*
 * Reads the player's setting afresh on every call, so a change applies from the next shake or
 * burst on.
 */
#include "ReducedMotion.h"

#include <algorithm>

#include "PlayerStats.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleSystemQuad.h"

bool ReducedMotion::isOn() { return PlayerStatsAccess::GetPlayerStats()->settings().reducedMotion(); }

float ReducedMotion::shake(float strength) { return isOn() ? 0.f : strength; }

rv::ParticleSystemQuad* ReducedMotion::calm(rv::ParticleSystemQuad* burst) {
    if (!burst || !isOn()) return burst;
    const rv::ParticleConfig& c = burst->getEmitter().config();
    // Integer division turns 100 particles into 33 but 2 into 0, so at least one is kept.
    burst->setTotalParticles(std::max(1, c.maxParticles / kBurstShare));
    burst->setEmissionRate(c.emissionRate / float(kBurstShare));
    burst->setSpeed(c.speed * kBurstSpeed);
    return burst;
}
