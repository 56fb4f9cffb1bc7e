#pragma once
// A node that shows one sprite frame: a rectangle of a texture, possibly trimmed or stored rotated
// in its sheet. Its content size is the frame's untrimmed size; the anchor defaults to the centre.
//
// A missing image or frame name never yields null: the sprite shows the magenta checker
// placeholder (at the missing frame's size when known, else 32 x 32) and the name is logged once.
// The sprite retains its frame, which retains the texture.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace rv {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& imageFile);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    ~Sprite() override;

    // A null frame, or an unknown name, shows the placeholder.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _frame; }
    Texture2D* getTexture() const;
    // Shows a rectangle (texture pixels, origin top left) of the current texture.
    void setTextureRect(const Rect& rect);

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

    // The four corners (bottom-left, bottom-right, top-left, top-right) in the sprite's own space
    // with their texture coordinates; white, opaque. Batching nodes and tests read them.
    const Vertex (&getLocalQuad() const)[4] { return _quad; }

protected:
    Sprite();

private:
    template <class Init>
    static Sprite* make(Init&& init);
    void showPlaceholder(const Size& size);
    void updateQuad();

    SpriteFrame* _frame = nullptr;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _flippedX = false;
    bool _flippedY = false;
    Vertex _quad[4];
};

}  // namespace rv
