/*
 * Simulates one emitter's particles on the CPU. Each update turns elapsed time into whole births
 * through a fractional accumulator, checks the duration, then ages, removes or moves the live
 * particles. A birth draws its random values once and stores rates of change per second, so later
 * steps only add rate times dt. Births and motion read the same config, which the owner may change
 * between updates.
 */
#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace rv {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

Color4F randomColor(const Color4F& base, const Color4F& var, float r0, float r1, float r2, float r3) {
    return Color4F(clamp01(base.r + var.r * r0), clamp01(base.g + var.g * r1), clamp01(base.b + var.b * r2),
                   clamp01(base.a + var.a * r3));
}
}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleConfig& config, uint32_t seed) : _config(config), _rng(seed) {
    _particles.reserve(size_t(std::max(0, _config.maxParticles)));
}

float ParticleEmitter::random11() {
    // Built from the raw 32-bit draws so the sequence is the same with every standard library.
    return float(double(_rng()) / double(std::mt19937::max()) * 2.0 - 1.0);
}

// The random generator is not reseeded, so a restarted system continues its sequence instead of
// repeating the earlier particles.
void ParticleEmitter::reset() {
    _particles.clear();
    _emitAccumulator = 0.f;
    _elapsed = 0.0;
    _emitting = true;
}

void ParticleEmitter::stop() {
    _emitting = false;
    _emitAccumulator = 0.f;
}

// The draws come from one shared sequence, so adding, removing or reordering one changes all later
// particles for a given seed.
void ParticleEmitter::spawn() {
    const ParticleConfig& c = _config;
    Particle p;
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * random11());
    p.position = Vec2(c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11());

    float r[4] = {random11(), random11(), random11(), random11()};
    Color4F start = randomColor(c.startColor, c.startColorVar, r[0], r[1], r[2], r[3]);
    for (float& v : r) v = random11();
    Color4F end = randomColor(c.endColor, c.endColorVar, r[0], r[1], r[2], r[3]);
    p.color = start;
    // Divisor for the rates below. A lifetime of 0 uses 1 to avoid dividing by zero; the rates
    // then do not matter, because update() drops that particle in the same step. A size going from
    // 20 to 60 over 2 s gives deltaSize 20.
    float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    p.size = std::max(0.f, c.startSize + c.startSizeVar * random11());
    if (c.endSize < 0.f) {
        p.deltaSize = 0.f;
    } else {
        float endSize = std::max(0.f, c.endSize + c.endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVar * random11();
    float endSpin = c.endSpin + c.endSpinVar * random11();
    p.deltaRotation = (endSpin - p.rotation) / life;

    float a = (c.angle + c.angleVar * random11()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::GRAVITY) {
        float speed = c.speed + c.speedVar * random11();
        p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        p.radius = c.startRadius + c.startRadiusVar * random11();
        float endRadius = c.endRadius + c.endRadiusVar * random11();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = a;
        // Holds radians per second, whatever the field name says, to match p.angle.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
        // Replaces the position drawn from the source variance; in radial mode only angle and
        // radius place a particle.
        p.position = Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleEmitter::integrate(Particle& p, float dt) const {
    if (_config.mode == ParticleConfig::Mode::GRAVITY) {
        // The offset from the source gives the outward direction, and turning it a quarter
        // counter-clockwise gives the tangent: (0.6, 0.8) yields (-0.8, 0.6). Velocity is updated
        // before position, so the new velocity already moves the particle in this step.
        Vec2 radial = p.position.normalized();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = _config.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleEmitter::update(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.f)) return;
    const int cap = std::clamp(_config.maxParticles, 0, ParticleConfig::kMaxParticlesCap);
    if (_emitting && _config.emissionRate > 0.f) {
        _emitAccumulator += _config.emissionRate * dt;
        // At 25 per second and dt 0.1 the accumulator reaches 2.5: two births now, and 0.5 carried
        // to the next step.
        while (_emitAccumulator >= 1.f && int(_particles.size()) < cap) {
            spawn();
            _emitAccumulator -= 1.f;
        }
        // A full system does not save up a burst for when room frees.
        if (int(_particles.size()) >= cap) _emitAccumulator = std::min(_emitAccumulator, 1.f);
    }
    _elapsed += dt;
    // Tested after emission, so the step that reaches the duration still emits for its whole dt.
    // The small tolerance absorbs rounding in the summed steps.
    if (_emitting && _config.duration >= 0.f && _elapsed >= double(_config.duration) - 1e-6) stop();

    // The index advances only past a survivor; after a removal the same slot holds the former last
    // particle, which still needs its step.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // Order is irrelevant for additive particles and barely visible otherwise; swap-remove
            // keeps the update linear.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        integrate(p, dt);
        ++i;
    }
}

}  // namespace rv
