// Particle descriptions read into emitters, and the emitters' behaviour on the simulated clock.
#include <zlib.h>

#include "RenderFixture.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystemQuad.h"

namespace rv::test {
namespace {

// Checks the path from a particle description to pixels: a ValueMap becomes a ParticleConfig, an
// emitter steps it with explicit time deltas, and a ParticleSystemQuad draws the result. Most
// cases start from gravityBurst and change a few keys, so its numbers are the base of the expected
// counts and speeds. Time only moves through update calls, which lets the tests work out births,
// deaths and positions by hand.
constexpr float kFrame = 1.f / 60.f;

// Life span, angle and speed have zero variance, so particles move alike whatever the seed. With
// 50 particles living 1 s the rate is 50 per second, and 0.5 s of emission gives about 25.
// Changing these values shifts the expectations in several tests.
ValueMap gravityBurst() {
    return ValueMap{{"emitterType", 0}, {"maxParticles", 50}, {"duration", 0.5}, {"particleLifespan", 1.0},
                    {"particleLifespanVariance", 0.0}, {"angle", 90}, {"angleVariance", 0}, {"speed", 100},
                    {"speedVariance", 0}, {"gravityx", 0}, {"gravityy", -100}, {"startParticleSize", 4},
                    {"finishParticleSize", -1}, {"startColorRed", 1.0}, {"startColorGreen", 0.5}, {"startColorBlue", 0},
                    {"startColorAlpha", 1.0}, {"finishColorAlpha", 0.0}, {"finishColorRed", 1.0},
                    {"blendFuncSource", 770}, {"blendFuncDestination", 1}};
}

std::string base64(const std::vector<uint8_t>& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Three bytes form one 24-bit group, cut into four 6-bit indices. Bytes past the end count
        // as zero and their characters become '=', so the single byte 0x4D gives "TQ==".
        uint32_t n = uint32_t(in[i]) << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        out += t[(n >> 18) & 63];
        out += t[(n >> 12) & 63];
        out += i + 1 < in.size() ? t[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? t[n & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // compressBound allows for the zlib wrapper; the extra 64 bytes leave room for the larger gzip
    // one, so a single deflate call with Z_FINISH can complete.
    std::vector<uint8_t> out(compressBound(uLong(in.size())) + 64);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST(ParticleConfig, ReadsKeysAndDerivesTheRate) {
    ParticleConfig c = ParticleConfig::fromValueMap(gravityBurst(), "burst");
    EXPECT_EQ(c.mode, ParticleConfig::Mode::GRAVITY);
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.emissionRate, 50.f);  // maxParticles / lifespan
    EXPECT_EQ(c.blend, BlendFunc::ADDITIVE);
    EXPECT_FLOAT_EQ(c.endSize, -1.f);

    ValueMap flipped = gravityBurst();
    // A value of -1 mirrors the vertical axis: gravity goes from -100 to 100 and the angle from 90
    // to -90.
    flipped["yCoordFlipped"] = Value(-1);
    ParticleConfig f = ParticleConfig::fromValueMap(flipped, "flipped");
    EXPECT_FLOAT_EQ(f.gravity.y, 100.f);
    EXPECT_FLOAT_EQ(f.angle, -90.f);

    // Out-of-range input must not reach the emitter: the huge count is clamped to the cap, and the
    // negative life span must not produce a negative rate.
    ParticleConfig hostile = ParticleConfig::fromValueMap(
        ValueMap{{"maxParticles", 1e12}, {"particleLifespan", -5}, {"duration", "nan"}}, "hostile");
    EXPECT_EQ(hostile.maxParticles, ParticleConfig::kMaxParticlesCap);
    EXPECT_FLOAT_EQ(hostile.emissionRate, 0.f);  // no life span: nothing to derive from
}

TEST(ParticleConfig, EmbeddedTextureIsInflatedAndDecodes) {
    // A real PNG made by the renderer's own writer.
    std::vector<uint8_t> png;
    {
        // The inner scope releases this renderer before the particle system is made; only the PNG
        // bytes are carried out of it.
        RendererConfig config;
        config.headless = true;
        config.width = 4;
        config.height = 4;
        auto r = Renderer::create(config);
        ASSERT_NE(r, nullptr);
        r->beginFrame(Color4B(255, 0, 0, 255));
        std::string path = ::testing::TempDir() + "/particle_tex.png";
        ASSERT_TRUE(r->saveScreenshot(path));
        FILE* f = std::fopen(path.c_str(), "rb");
        for (int ch; f && (ch = std::fgetc(f)) != EOF;) png.push_back(uint8_t(ch));
        if (f) std::fclose(f);
    }
    ValueMap m = gravityBurst();
    m["textureImageData"] = Value(base64(gzip(png)));
    ParticleConfig c = ParticleConfig::fromValueMap(m, "embedded");
    // Byte equality shows that both the base64 and the gzip layer were removed and nothing was cut
    // off or added.
    EXPECT_EQ(c.textureImageData, png);
    ParticleSystemQuad* p = ParticleSystemQuad::create(m);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getTexture(), nullptr);
    // The width of 4 is that of the small renderer above, so the texture came from the embedded
    // image.
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 4);

    m["textureImageData"] = Value("H4sIAAAAAAAA");  // a gzip header and nothing else
    // Data that fails to inflate must leave the field empty, not partly filled.
    EXPECT_TRUE(ParticleConfig::fromValueMap(m, "truncated").textureImageData.empty());
    AutoreleasePool::getInstance().drain();
}

TEST(ParticleEmitter, FiniteDurationStopsEmissionAndParticlesFinish) {
    ParticleEmitter e(ParticleConfig::fromValueMap(gravityBurst(), "burst"), 1);
    int frames = 0, peak = 0;
    for (; frames < 30; ++frames) e.update(kFrame);  // 0.5 s: 25 particles at 50 per second
    peak = int(e.getParticles().size());
    // Thirty float steps of 1/60 s may add up to slightly more or less than 0.5 s, so one particle
    // either way is accepted.
    EXPECT_NEAR(peak, 25, 1);
    EXPECT_FALSE(e.isEmitting());
    // The last one was born just before 0.5 s and lives 1 s.
    while (e.isActive() && frames < 200) {
        // The limit of 200 frames keeps the loop finite if the system never becomes inactive.
        e.update(kFrame);
        ++frames;
    }
    EXPECT_FALSE(e.isActive());
    // 30 frames of emission plus 60 frames of life for the last particle make 90.
    EXPECT_NEAR(frames, 90, 2);

    e.reset();
    EXPECT_TRUE(e.isEmitting());
    // One step of 0.1 s at 50 per second gives 5 particles, which also shows that reset left none
    // of the earlier ones behind.
    e.update(kFrame * 6);
    EXPECT_EQ(e.getParticles().size(), 5u);
}

TEST(ParticleEmitter, GravityAndRadialMotion) {
    ParticleEmitter g(ParticleConfig::fromValueMap(gravityBurst(), "burst"), 1);
    g.update(0.02f);  // one particle, born going up at 100 with gravity -100
    ASSERT_EQ(g.getParticles().size(), 1u);
    for (int i = 0; i < 50; ++i) g.update(0.01f);
    const Particle& p = g.getParticles().front();
    // Fifty steps of 0.01 s follow the first 0.02 s, so the speed is near 100 - 52 = 48.
    EXPECT_NEAR(p.velocity.y, 100.f - 100.f * 0.52f, 1.f);
    EXPECT_NEAR(p.position.x, 0.f, 1e-3f);

    // The explicit rate of 100 gives a birth within the first 0.01 s step, and the maximum of 1
    // keeps it the only particle.
    ValueMap radial{{"emitterType", 1}, {"maxParticles", 1}, {"particleLifespan", 2.0}, {"maxRadius", 100},
                    {"minRadius", 0}, {"rotatePerSecond", 90}, {"angle", 0}, {"emissionRate", 100}};
    ParticleEmitter r(ParticleConfig::fromValueMap(radial, "radial"), 1);
    r.update(0.01f);
    for (int i = 0; i < 99; ++i) r.update(0.01f);  // 1 s after birth: radius 50, turned 90 degrees
    ASSERT_EQ(r.getParticles().size(), 1u);
    const Particle& q = r.getParticles().front();
    EXPECT_NEAR(q.position.x, 0.f, 1.5f);
    EXPECT_NEAR(q.position.y, 50.f, 1.5f);
}

TEST(ParticleEmitter, SameSeedSameParticles) {
    ValueMap m = gravityBurst();
    // Without variance every seed would give the same motion, and the comparison with the other
    // seed could not tell them apart.
    m["angleVariance"] = Value(180);
    m["speedVariance"] = Value(50);
    ParticleConfig c = ParticleConfig::fromValueMap(m, "random");
    ParticleEmitter a(c, 42), b(c, 42), other(c, 43);
    for (int i = 0; i < 20; ++i) {
        a.update(kFrame);
        b.update(kFrame);
        other.update(kFrame);
    }
    // The sizes must match before the loop indexes both lists with one counter.
    ASSERT_EQ(a.getParticles().size(), b.getParticles().size());
    for (size_t i = 0; i < a.getParticles().size(); ++i) {
        EXPECT_EQ(a.getParticles()[i].position, b.getParticles()[i].position);
    }
    EXPECT_NE(a.getParticles()[0].position, other.getParticles()[0].position);
}

using ParticleDrawTest = RenderFixture;

TEST_F(ParticleDrawTest, ASystemIsOneDrawCall) {
    ParticleSystemQuad* p = ParticleSystemQuad::create(gravityBurst());
    ASSERT_NE(p, nullptr);
    p->setPosition(32, 10);
    // A third of a second at 50 per second gives about 16 live particles, so a single draw call
    // really means batching.
    for (int i = 0; i < 20; ++i) p->update(kFrame);
    drawRoot(p);
    EXPECT_EQ(renderer->getQuadCount(), p->getParticleCount());
    EXPECT_EQ(renderer->getDrawCallCount(), 1);
    int lit = 0;
    // Steps over RGBA pixels and reads the red byte; the frame is cleared to black, so a high red
    // value can only come from a particle.
    for (size_t i = 0; i < frame.size(); i += 4) lit += frame[i] > 100;
    EXPECT_GT(lit, 0);
}

TEST_F(ParticleDrawTest, AMissingDescriptionGivesAnInactiveSystemThatDrawsNothing) {
    setLogQuiet(true);
    ParticleSystemQuad* p = ParticleSystemQuad::create("no_such_effect.plist");
    setLogQuiet(false);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isActive());
    // The setters and the reset are ordinary calls on a live system; here they must not start one
    // that has no description.
    p->setDuration(2.f);
    p->setAngle(45.f);
    p->resetSystem();
    for (int i = 0; i < 20; ++i) p->update(kFrame);
    drawRoot(p);
    EXPECT_EQ(renderer->getQuadCount(), 0);
}

}  // namespace
}  // namespace rv::test
