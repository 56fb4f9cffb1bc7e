/*
 * Turns a property list into the numbers the particle simulation runs on. The emitter's quantities
 * go through one clamping reader; then the blend function, the mirroring of y-down data and a
 * default emission rate are settled from them. An embedded texture is base64-decoded and then
 * inflated, and if inflation fails the image bytes stay empty while the texture file name remains
 * for the caller.
 */
#include "engine/scene/ParticleConfig.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace rv {
namespace {
constexpr const char* TAG = "particles";
// Cap on inflated output, 64 MiB, so that a small compressed blob cannot expand without limit.
constexpr size_t kMaxImageBytes = 64u << 20;

// Clamps as double before narrowing to float. NaN has to be caught first because std::clamp would
// pass it through; infinities become 0 too, not a limit. 0 lies inside every range the callers
// here pass.
float num(const ValueMap& m, const char* key, float lo = -1e6f, float hi = 1e6f) {
    double v = m.at(key).asDouble();
    if (!std::isfinite(v)) return 0.f;
    return float(std::clamp(v, double(lo), double(hi)));
}

Color4F color(const ValueMap& m, const std::string& prefix) {
    return Color4F(num(m, (prefix + "Red").c_str(), -1.f, 1.f), num(m, (prefix + "Green").c_str(), -1.f, 1.f),
                   num(m, (prefix + "Blue").c_str(), -1.f, 1.f), num(m, (prefix + "Alpha").c_str(), -1.f, 1.f));
}

// Gathers 6 bits per character and emits a byte once 8 are waiting. Values 19 and 22 give acc = 19
// * 64 + 22 = 1238 with 12 bits: the byte is 1238 >> 4 = 77, and 4 bits wait for the next
// character. Bits left over at the end are dropped.
std::vector<uint8_t> base64Decode(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) continue;  // whitespace, padding
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// Inflates gzip or zlib data (auto-detected); data that is neither is returned as it is, since
// some tools store the image file plainly.
bool inflateData(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    bool compressed = in.size() >= 2 && ((in[0] == 0x1f && in[1] == 0x8b) || (in[0] == 0x78));
    if (!compressed) {
        out = in;
        return true;
    }
    z_stream zs{};
    // 15 is the largest window size; adding 32 makes zlib detect a gzip or zlib header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    out.clear();
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - zs.avail_out));
        if (out.size() > kMaxImageBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        if (zs.avail_in == 0 && rc == Z_OK && zs.avail_out != 0) break;  // truncated stream
    }
    inflateEnd(&zs);
    // Only a stream that reached its end counts. An error, a truncation or the size cap gives
    // false, with partial output still in out.
    return rc == Z_STREAM_END;
}
}  // namespace

ParticleConfig ParticleConfig::fromValueMap(const ValueMap& m, const std::string& sourceName) {
    ParticleConfig c;
    c.mode = m.at("emitterType").asInt() == 1 ? Mode::RADIAL : Mode::GRAVITY;
    c.maxParticles = int(num(m, "maxParticles", 0.f, float(kMaxParticlesCap)));
    c.duration = num(m, "duration", -1.f, 1e6f);
    if (c.duration < 0.f) c.duration = -1.f;
    c.life = num(m, "particleLifespan", 0.f, 1e4f);
    c.lifeVar = num(m, "particleLifespanVariance", -1e4f, 1e4f);
    c.sourcePosition = Vec2(num(m, "sourcePositionx"), num(m, "sourcePositiony"));
    c.sourcePositionVar = Vec2(num(m, "sourcePositionVariancex"), num(m, "sourcePositionVariancey"));
    c.angle = num(m, "angle");
    c.angleVar = num(m, "angleVariance");
    c.startSize = num(m, "startParticleSize", 0.f, 1e4f);
    c.startSizeVar = num(m, "startParticleSizeVariance", -1e4f, 1e4f);
    // Absence must not read as 0 here: 0 would shrink particles to nothing, while a negative value
    // makes the emitter keep the start size.
    c.endSize = m.contains("finishParticleSize") ? num(m, "finishParticleSize", -1.f, 1e4f) : -1.f;
    c.endSizeVar = num(m, "finishParticleSizeVariance", -1e4f, 1e4f);
    c.startSpin = num(m, "rotationStart");
    c.startSpinVar = num(m, "rotationStartVariance");
    c.endSpin = num(m, "rotationEnd");
    c.endSpinVar = num(m, "rotationEndVariance");
    c.startColor = color(m, "startColor");
    c.startColorVar = color(m, "startColorVariance");
    c.endColor = color(m, "finishColor");
    c.endColorVar = color(m, "finishColorVariance");

    c.gravity = Vec2(num(m, "gravityx"), num(m, "gravityy"));
    c.speed = num(m, "speed");
    c.speedVar = num(m, "speedVariance");
    c.radialAccel = num(m, "radialAcceleration");
    c.radialAccelVar = num(m, "radialAccelVariance");
    c.tangentialAccel = num(m, "tangentialAcceleration");
    c.tangentialAccelVar = num(m, "tangentialAccelVariance");
    c.startRadius = num(m, "maxRadius");
    c.startRadiusVar = num(m, "maxRadiusVariance");
    c.endRadius = num(m, "minRadius");
    c.endRadiusVar = num(m, "minRadiusVariance");
    c.rotatePerSecond = num(m, "rotatePerSecond");
    c.rotatePerSecondVar = num(m, "rotatePerSecondVariance");

    if (m.contains("blendFuncSource") || m.contains("blendFuncDestination")) {
        c.blend = BlendFunc{uint32_t(m.at("blendFuncSource").asInt()), uint32_t(m.at("blendFuncDestination").asInt())};
    }
    if (m.at("blendAdditive").asBool()) c.blend = BlendFunc::ADDITIVE;
    c.yFlipped = m.contains("yCoordFlipped") && m.at("yCoordFlipped").asInt() == -1;
    // Variances need no mirroring, since they are scaled by a draw from -1 to 1. Radial
    // acceleration acts along the particle's own offset and so mirrors with it.
    if (c.yFlipped) {
        // Mirroring y turns angles and turning directions around as well.
        c.gravity.y = -c.gravity.y;
        c.sourcePosition.y = -c.sourcePosition.y;
        c.angle = -c.angle;
        c.tangentialAccel = -c.tangentialAccel;
        c.rotatePerSecond = -c.rotatePerSecond;
    }

    float rate = num(m, "emissionRate", 0.f, 1e6f);
    // Without a usable rate, take the one that keeps the system full: 200 particles living 4 s
    // need 50 per second. A life of 0 gives rate 0, so nothing is emitted.
    if (rate <= 0.f) rate = c.life > 0.f ? float(c.maxParticles) / c.life : 0.f;
    c.emissionRate = rate;

    c.textureFileName = m.at("textureFileName").asString();
    std::string data = m.at("textureImageData").asString();
    if (!data.empty()) {
        std::vector<uint8_t> raw = base64Decode(data);
        if (!inflateData(raw, c.textureImageData)) {
            // Drop partial output, so that an empty vector means there is no embedded image.
            c.textureImageData.clear();
            logE(TAG, sourceName + ": embedded texture data does not inflate; using the texture file");
        }
    }
    return c;
}

}  // namespace rv
