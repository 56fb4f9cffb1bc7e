#pragma once
// A particle effect node: a ParticleEmitter stepped on the engine clock (from the node's update)
// and drawn as one textured quad per particle, so a system is one draw call. Particles live in the
// node's own space around its origin, so moving the node carries them along.
//
// Texture: the description's embedded image, else its textureFileName, else whatever is set with
// setTexture / setTextureWithRect / setSpriteFrame (which override both); with none at all the
// particles are drawn as plain squares of their colour.
//
// Randomness is the system's own generator, seeded from setRandomSeed() (the host passes --seed)
// and a count of systems made, so a seeded run repeats exactly without touching lrand48.
#include <memory>
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Value.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace rv {

class ParticleEmitter;
class SpriteFrame;
class Texture2D;

class ParticleSystemQuad : public Node {
public:
    // Never null: a missing file or one that holds no emitter logs a line and gives an inactive
    // system that draws nothing.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& description);
    virtual bool initWithFile(const std::string& plistFile);
    // Inactive system used in place of one whose description could not be read.
    void initEmpty();
    virtual bool initWithDictionary(const ValueMap& description, const std::string& sourceName);
    ~ParticleSystemQuad() override;

    static void setRandomSeed(uint32_t seed);

    void setTexture(Texture2D* texture);
    void setTextureWithRect(Texture2D* texture, const Rect& rect);  // rect: pixels, origin top left
    void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    Texture2D* getTexture() const { return _texture; }

    // Seconds of emission; -1 emits forever.
    void setDuration(float seconds);
    float getDuration() const;
    void setAngle(float degrees);
    float getAngle() const;
    void setAngleVar(float degrees);
    void setSpeed(float speed);
    void setGravity(const Vec2& gravity);
    void setPosVar(const Vec2& halfExtent);
    void setEmissionRate(float perSecond);
    void setTotalParticles(int count);
    void setLife(float seconds);
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const;

    // Starts again from no particles.
    void resetSystem();
    // Stops emitting; live particles finish.
    void stopSystem();
    // Still emitting or showing particles.
    bool isActive() const;
    int getParticleCount() const;
    // Removes the node from its parent once the system has ended.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }

    const ParticleEmitter& getEmitter() const { return *_emitter; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

protected:
    ParticleSystemQuad();

private:
    void setTextureInternal(Texture2D* texture, const Rect& pixelRect, bool rotated);

    std::unique_ptr<ParticleEmitter> _emitter;
    Texture2D* _texture = nullptr;
    // Texture coordinates of the particle image (normalised), corners bl, br, tl, tr.
    Vec2 _uv[4];
    bool _autoRemoveOnFinish = false;
};

}  // namespace rv
