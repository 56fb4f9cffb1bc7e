#pragma once
// The particle simulation of one emitter, independent of drawing: positions are relative to the
// emitter's source point, in points, y up; times in seconds of engine clock. Deterministic: the
// same config, seed and sequence of update(dt) give the same particles.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/scene/ParticleConfig.h"

namespace rv {

struct Particle {
    Vec2 position;
    Color4F color, deltaColor;
    float size = 0.f, deltaSize = 0.f;
    float rotation = 0.f, deltaRotation = 0.f;  // degrees, clockwise
    float timeToLive = 0.f;
    // Gravity mode.
    Vec2 velocity;
    float radialAccel = 0.f, tangentialAccel = 0.f;
    // Radial mode.
    float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;
};

class ParticleEmitter {
public:
    ParticleEmitter(const ParticleConfig& config, uint32_t seed);

    // Emits for dt, then moves every live particle by dt and drops the dead.
    void update(float dt);
    // Starts emitting again from an empty system (the duration counts from now).
    void reset();
    // Stops emitting; live particles finish their lives.
    void stop();
    // Emitting, or particles still alive.
    bool isActive() const { return _emitting || !_particles.empty(); }
    bool isEmitting() const { return _emitting; }

    const std::vector<Particle>& getParticles() const { return _particles; }
    ParticleConfig& config() { return _config; }
    const ParticleConfig& config() const { return _config; }

private:
    float random11();  // uniform in [-1, 1]
    void spawn();
    void integrate(Particle& p, float dt) const;

    ParticleConfig _config;
    std::mt19937 _rng;
    std::vector<Particle> _particles;
    float _emitAccumulator = 0.f;
    double _elapsed = 0.0;
    bool _emitting = true;
};

}  // namespace rv
