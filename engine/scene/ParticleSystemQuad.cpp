/*
 * A scene node that owns a particle emitter and draws each particle as a textured, tinted, rotated
 * quad. Creation parses the description, picks a texture and seeds the emitter; entering the scene
 * schedules the per-frame update that advances it, and draw() only reads the result. The setters
 * and queries go straight to the emitter, so one of the init paths must have run first. Seeds come
 * from a file-wide seed and creation count, which makes a run repeatable when systems are created
 * in the same order.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/SpriteFrame.h"

namespace rv {
namespace {
constexpr const char* TAG = "particles";
uint32_t g_seed = 0x5eed;
uint32_t g_systemsMade = 0;

uint32_t nextSystemSeed() {
    // SplitMix-style scramble of (seed, count): neighbouring systems get unrelated streams.
    uint64_t z = (uint64_t(g_seed) << 32) + (++g_systemsMade) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t(z ^ (z >> 31));
}
}  // namespace

// Resetting the count as well makes the next systems repeat the same series of seeds. Systems that
// already exist keep their streams.
void ParticleSystemQuad::setRandomSeed(uint32_t seed) {
    g_seed = seed;
    g_systemsMade = 0;
}

// Corner order is bottom left, bottom right, top left, top right, with v growing downwards; draw()
// builds its corners in the same order.
ParticleSystemQuad::ParticleSystemQuad() {
    _uv[0] = {0.f, 1.f};
    _uv[1] = {1.f, 1.f};
    _uv[2] = {0.f, 0.f};
    _uv[3] = {1.f, 0.f};
}

ParticleSystemQuad::~ParticleSystemQuad() {
    if (_texture) _texture->release();
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* p = new ParticleSystemQuad();
    // A missing or broken description (already logged) gives a system that emits nothing, the
    // particle counterpart of the placeholder sprite: game code never meets a null effect.
    if (!p->initWithFile(plistFile)) p->initEmpty();
    p->autorelease();
    return p;
}

// Still creates an emitter, because the setters, update() and draw() dereference it. Stopping it
// at once makes isActive() false, so a system set to remove itself goes on its first update.
void ParticleSystemQuad::initEmpty() {
    Node::init();
    ParticleConfig config;
    config.maxParticles = 1;
    config.duration = 0.f;
    _emitter = std::make_unique<ParticleEmitter>(config, nextSystemSeed());
    _emitter->stop();
}

// Unlike the file variant, a rejected description gives nullptr here, so callers must check.
ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& description) {
    auto* p = new ParticleSystemQuad();
    if (!p->initWithDictionary(description, "<dictionary>")) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ParticleSystemQuad::initWithFile(const std::string& plistFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(plistFile);
    if (path.empty()) return false;  // logged by FileUtils
    ValueMap map = fu->getValueMapFromFile(path);
    if (map.empty()) {
        logE(TAG, plistFile + ": empty or unreadable particle description");
        return false;
    }
    return initWithDictionary(map, plistFile);
}

bool ParticleSystemQuad::initWithDictionary(const ValueMap& description, const std::string& sourceName) {
    if (!Node::init()) return false;
    ParticleConfig config = ParticleConfig::fromValueMap(description, sourceName);
    // Checked before the emitter is made, so a rejected description uses up no seed.
    if (config.maxParticles <= 0) {
        logE(TAG, sourceName + ": the emitter has no particles (maxParticles is 0)");
        return false;
    }
    TextureCache* cache = TextureCache::current();
    Texture2D* tex = nullptr;
    if (!config.textureImageData.empty()) {
        tex = cache->addImageData(config.textureImageData, sourceName + "#textureImageData");
    }
    // The texture file is tried only when there was no embedded image or it gave no texture.
    // Finding neither is not a failure.
    if (!tex && !config.textureFileName.empty()) tex = cache->addImage(config.textureFileName);
    _emitter = std::make_unique<ParticleEmitter>(config, nextSystemSeed());
    if (tex) setTexture(tex);
    return true;
}

void ParticleSystemQuad::setTextureInternal(Texture2D* texture, const Rect& r, bool rotated) {
    if (!texture) return;
    // Retain before release: if the same texture is set again, releasing first could destroy it.
    texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    float tw = std::max(1.f, float(texture->getPixelsWide())), th = std::max(1.f, float(texture->getPixelsHigh()));
    // The frame lies turned a quarter clockwise in the texture, so its width runs down and its
    // height runs across. Origin (10, 20) with size 30 x 50 in a 100 x 100 texture covers u 0.1 to
    // 0.6 and v 0.2 to 0.5, and the quad's bottom left corner takes (0.1, 0.2).
    if (rotated) {
        float ax0 = r.origin.x / tw, ax1 = (r.origin.x + r.size.height) / tw;
        float ay0 = r.origin.y / th, ay1 = (r.origin.y + r.size.width) / th;
        _uv[0] = {ax0, ay0};
        _uv[1] = {ax0, ay1};
        _uv[2] = {ax1, ay0};
        _uv[3] = {ax1, ay1};
    } else {
        float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.width) / tw;
        float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.height) / th;
        _uv[0] = {u0, v1};
        _uv[1] = {u1, v1};
        _uv[2] = {u0, v0};
        _uv[3] = {u1, v0};
    }
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (texture) setTextureInternal(texture, Rect(Vec2(), texture->getContentSize()), false);
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    setTextureInternal(texture, rect, false);
}

void ParticleSystemQuad::setSpriteFrame(SpriteFrame* frame) {
    if (frame) setTextureInternal(frame->getTexture(), frame->getRect(), frame->isRotated());
}

// These setters change the config that later births read; live particles keep the values drawn at
// birth. Gravity and blend are the exceptions: they are read each step or draw and so affect live
// particles at once.
void ParticleSystemQuad::setDuration(float s) { _emitter->config().duration = s < 0.f ? -1.f : s; }
float ParticleSystemQuad::getDuration() const { return _emitter->config().duration; }
void ParticleSystemQuad::setAngle(float d) { _emitter->config().angle = d; }
float ParticleSystemQuad::getAngle() const { return _emitter->config().angle; }
void ParticleSystemQuad::setAngleVar(float d) { _emitter->config().angleVar = d; }
void ParticleSystemQuad::setSpeed(float s) { _emitter->config().speed = s; }
void ParticleSystemQuad::setGravity(const Vec2& g) { _emitter->config().gravity = g; }
void ParticleSystemQuad::setPosVar(const Vec2& v) { _emitter->config().sourcePositionVar = v; }
void ParticleSystemQuad::setEmissionRate(float r) { _emitter->config().emissionRate = r < 0.f ? 0.f : r; }
// Lowering the limit removes no live particles; births just wait until the count falls below it.
void ParticleSystemQuad::setTotalParticles(int n) {
    _emitter->config().maxParticles = std::clamp(n, 0, ParticleConfig::kMaxParticlesCap);
}
// Does not recompute the emission rate, even one that was derived from the life at load time.
void ParticleSystemQuad::setLife(float s) { _emitter->config().life = s < 0.f ? 0.f : s; }
void ParticleSystemQuad::setBlendFunc(const BlendFunc& b) { _emitter->config().blend = b; }
const BlendFunc& ParticleSystemQuad::getBlendFunc() const { return _emitter->config().blend; }

void ParticleSystemQuad::resetSystem() { _emitter->reset(); }
void ParticleSystemQuad::stopSystem() { _emitter->stop(); }
bool ParticleSystemQuad::isActive() const { return _emitter->isActive(); }
int ParticleSystemQuad::getParticleCount() const { return int(_emitter->getParticles().size()); }

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    // Scheduled on each entry, because a removal with cleanup drops the node's schedules and a
    // node added again would otherwise stand still.
    scheduleUpdate();
}

void ParticleSystemQuad::update(float dt) {
    _emitter->update(dt);
    if (_autoRemoveOnFinish && !_emitter->isActive() && getParent()) {
        // Keep this node alive until the removal has returned.
        RefPtr<Node> self(this);
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    const auto& particles = _emitter->getParticles();
    if (particles.empty() || state.opacity == 0) return;
    const BlendFunc blend = _emitter->config().blend;
    const bool premultiply = blend == BlendFunc::ALPHA_PREMULTIPLIED;
    const float tint[3] = {state.color.r / 255.f, state.color.g / 255.f, state.color.b / 255.f};
    const float nodeAlpha = state.opacity / 255.f;
    Vertex v[4];
    for (const Particle& p : particles) {
        float a = p.color.a * nodeAlpha;
        // Premultiplied blending expects colour already scaled by alpha: red 1 at alpha 0.5 is
        // stored as 128. The emitter keeps colour channels in 0 to 1 and the other factors do not
        // exceed 1, so the byte casts cannot wrap.
        float k = premultiply ? a : 1.f;
        Color4B c(uint8_t(std::lround(p.color.r * tint[0] * k * 255.f)), uint8_t(std::lround(p.color.g * tint[1] * k * 255.f)),
                  uint8_t(std::lround(p.color.b * tint[2] * k * 255.f)), uint8_t(std::lround(a * 255.f)));
        float h = p.size * 0.5f;
        // Spin is clockwise like node rotation.
        float rad = -p.rotation * 3.14159265358979f / 180.f;
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        // The square's corners (±h, ±h) turned by rad, with h already multiplied into cs and sn.
        // At size 20 and rotation 90, cs is about 0 and sn is -10, so the bottom left corner moves
        // to (-10, 10), a clockwise turn.
        const Vec2 corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {-cs - sn, -sn + cs}, {cs - sn, sn + cs}};
        // Particle positions are in node space and get the current world transform on each draw,
        // so live particles move along with the node.
        for (int i = 0; i < 4; ++i) v[i] = {world.apply(p.position + corners[i]), c, _uv[i]};
        renderer.drawQuad(_texture, blend, v);
    }
}

}  // namespace rv
