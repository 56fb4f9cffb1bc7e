/*
 * Turns a sprite frame into four corner vertices and hands them to the renderer. The ways of
 * choosing an image lead to setSpriteFrame, which takes a reference on the frame, sets the content
 * size and has updateQuad compute positions and texture coordinates in the sprite's own space.
 * Flipping rebuilds the same quad from the frame. Drawing only applies the world transform, colour
 * and opacity to a copy, so moving or tinting a sprite needs no rebuild.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace rv {
namespace {
constexpr float kPlaceholderSide = 32.f;
}  // namespace

template <class Init>
Sprite* Sprite::make(Init&& init) {
    // The object is deleted directly when init fails because it has not been autoreleased yet;
    // after autorelease a caller that wants to keep it must retain it or give it an owner.
    auto* s = new Sprite();
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Sprite::~Sprite() {
    if (_frame) _frame->release();
}

// No frame is set on this path, so the sprite draws nothing and getTexture returns null until one
// is.
Sprite* Sprite::create() { return make([](Sprite* s) { return s->init(); }); }
Sprite* Sprite::create(const std::string& f) { return make([&](Sprite* s) { return s->initWithFile(f); }); }
Sprite* Sprite::createWithSpriteFrameName(const std::string& n) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(n); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* f) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(f); });
}
Sprite* Sprite::createWithTexture(Texture2D* t) { return make([&](Sprite* s) { return s->initWithTexture(t); }); }
Sprite* Sprite::createWithTexture(Texture2D* t, const Rect& r) {
    return make([&](Sprite* s) { return s->initWithTexture(t, r); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    if (!init()) return false;
    Texture2D* t = TextureCache::current()->addImage(imageFile);
    // A missing image still counts as success, so create(imageFile) returns a usable sprite and
    // not null.
    if (!t) {
        showPlaceholder(Size(kPlaceholderSide, kPlaceholderSide));
        return true;
    }
    setSpriteFrame(SpriteFrame::createWithTexture(t));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    if (!init()) return false;
    setSpriteFrame(frameName);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!init()) return false;
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!init()) return false;
    setSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
    return true;
}

void Sprite::showPlaceholder(const Size& size) {
    Texture2D* p = Texture2D::getPlaceholder();
    setSpriteFrame(SpriteFrame::create(p, Rect(Vec2(), p->getContentSize()), false, Vec2(), size));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        showPlaceholder(Size(kPlaceholderSide, kPlaceholderSide));
        return;
    }
    if (frame == _frame) return;
    // Retaining the new frame before releasing the old one keeps it alive even if the old one held
    // the last link to it. Once set, _frame is only ever replaced, never cleared.
    frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    setContentSize(frame->getOriginalSize());
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Texture2D* Sprite::getTexture() const { return _frame ? _frame->getTexture() : nullptr; }

void Sprite::setTextureRect(const Rect& rect) {
    Texture2D* t = getTexture();
    if (!t) return;
    // The new frame is unrotated and untrimmed, so the former frame's offset and rotation are
    // dropped and the content size becomes the rectangle's size.
    setSpriteFrame(SpriteFrame::createWithTexture(t, rect));
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateQuad();
}

void Sprite::updateQuad() {
    if (!_frame) return;
    const Texture2D* tex = _frame->getTexture();
    const Rect& r = _frame->getRect();
    const Size& orig = _frame->getOriginalSize();
    const Vec2& off = _frame->getOffset();
    // A texture without pixels divides by 1 here, which avoids a division by zero below.
    float tw = tex->getPixelsWide() > 0 ? float(tex->getPixelsWide()) : 1.f;
    float th = tex->getPixelsHigh() > 0 ? float(tex->getPixelsHigh()) : 1.f;

    // The trimmed rectangle sits at the untrimmed centre moved by the offset (y up).
    float x0 = (orig.width - r.size.width) * 0.5f + off.x;
    float y0 = (orig.height - r.size.height) * 0.5f + off.y;
    // With an original width of 100, a trimmed width of 60 and an offset of 5, x0 is (100 - 60) /
    // 2 + 5 = 25 and x1 is 85.
    float x1 = x0 + r.size.width, y1 = y0 + r.size.height;

    Vec2 uvTL, uvTR, uvBL, uvBR;
    if (_frame->isRotated()) {
        // Stored turned 90 degrees clockwise: the area is h wide and w tall; the sprite's top edge
        // runs down the area's right side.
        float ax0 = r.origin.x / tw, ax1 = (r.origin.x + r.size.height) / tw;
        // Width and height trade places because the rectangle keeps its unrotated size: a 60 x 20
        // frame at (10, 30) covers x 10 to 30 and y 30 to 90 of the texture.
        float ay0 = r.origin.y / th, ay1 = (r.origin.y + r.size.width) / th;
        uvTL = {ax1, ay0};
        uvTR = {ax1, ay1};
        uvBL = {ax0, ay0};
        uvBR = {ax0, ay1};
    } else {
        float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.width) / tw;
        // Texture y runs down while node y runs up, so the top corners take the smaller v.
        float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.height) / th;
        uvTL = {u0, v0};
        uvTR = {u1, v0};
        uvBL = {u0, v1};
        uvBR = {u1, v1};
    }
    if (_flippedX) {
        std::swap(uvTL, uvTR);
        std::swap(uvBL, uvBR);
        // Swapping the coordinates mirrors only the picture; the trimmed rectangle must also be
        // mirrored inside the untrimmed width, or an off-centre image would shift. A span of 25 to
        // 85 in a width of 100 becomes 15 to 75.
        float nx0 = orig.width - x1, nx1 = orig.width - x0;
        x0 = nx0;
        x1 = nx1;
    }
    if (_flippedY) {
        std::swap(uvTL, uvBL);
        std::swap(uvTR, uvBR);
        float ny0 = orig.height - y1, ny1 = orig.height - y0;
        y0 = ny0;
        y1 = ny1;
    }
    _quad[0] = {Vec2(x0, y0), Color4B::WHITE, uvBL};
    _quad[1] = {Vec2(x1, y0), Color4B::WHITE, uvBR};
    _quad[2] = {Vec2(x0, y1), Color4B::WHITE, uvTL};
    _quad[3] = {Vec2(x1, y1), Color4B::WHITE, uvTR};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (!_frame || state.opacity == 0) return;
    Color4B c(state.color, state.opacity);
    // Premultiplied blending does not scale the source colour by alpha, so fading has to be done
    // in the colour itself: a channel of 200 at opacity 128 becomes 200 * 128 / 255 = 100.
    if (_blend == BlendFunc::ALPHA_PREMULTIPLIED) {
        c.r = uint8_t(c.r * c.a / 255);
        c.g = uint8_t(c.g * c.a / 255);
        c.b = uint8_t(c.b * c.a / 255);
    }
    Vertex v[4];
    // The stored quad's white is replaced by the node's colour here, and _quad itself stays
    // untransformed for the next draw.
    for (int i = 0; i < 4; ++i) v[i] = {world.apply(_quad[i].position), c, _quad[i].texCoord};
    renderer.drawQuad(_frame->getTexture(), _blend, v);
}

}  // namespace rv
