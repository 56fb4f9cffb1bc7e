/*
 * Builds autoreleased frames that hold a reference to their texture from creation to destruction.
 * The two shorthands go through the full create, with no rotation and a zero offset.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace rv {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    texture->retain();
    f->_texture = texture;
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    f->_originalSize = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    // Checked here as well as in create, because the size is read from the texture first.
    if (!texture) return nullptr;
    Size s = texture->getContentSize();
    return create(texture, Rect(0, 0, s.width, s.height), false, Vec2(), s);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Using the rectangle's own size as the original size makes a sprite exactly as large as the
    // rectangle.
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

}  // namespace rv
