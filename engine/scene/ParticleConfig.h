#pragma once
// The emitter description of a particle-designer property list, as numbers. Parsing is total:
// a missing or empty key is 0 and every value is clamped to a sane range, so a hostile file
// yields a harmless emitter rather than a crash or a billion particles.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"

namespace rv {

struct ParticleConfig {
    enum class Mode { GRAVITY = 0, RADIAL = 1 };

    Mode mode = Mode::GRAVITY;
    int maxParticles = 0;
    float duration = -1.f;  // seconds; -1 emits forever
    float emissionRate = 0.f;  // particles per second
    float life = 0.f, lifeVar = 0.f;
    Vec2 sourcePosition, sourcePositionVar;
    float angle = 0.f, angleVar = 0.f;  // degrees, 0 = +x, 90 = up
    float startSize = 0.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f;  // -1: the start size throughout
    float startSpin = 0.f, startSpinVar = 0.f, endSpin = 0.f, endSpinVar = 0.f;  // degrees
    Color4F startColor, startColorVar, endColor, endColorVar;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool yFlipped = false;  // authored y-down; the numbers below are already mirrored to y-up

    // Gravity mode.
    Vec2 gravity;
    float speed = 0.f, speedVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
    // Radial mode.
    float startRadius = 0.f, startRadiusVar = 0.f;  // "maxRadius": the radius at birth
    float endRadius = 0.f, endRadiusVar = 0.f;      // "minRadius": the radius at death
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;

    std::string textureFileName;
    std::vector<uint8_t> textureImageData;  // an embedded image file, already un-gzipped

    // The largest particle count a description may ask for.
    static constexpr int kMaxParticlesCap = 10000;

    // `sourceName` labels log lines (one at most).
    static ParticleConfig fromValueMap(const ValueMap& map, const std::string& sourceName);
};

}  // namespace rv
