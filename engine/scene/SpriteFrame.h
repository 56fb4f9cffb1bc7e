#pragma once
// A rectangle of a texture as a sprite shows it. `rect` is in texture pixels, origin top left,
// y down, with the unrotated size: a rotated frame occupies rect.height x rect.width pixels of the
// texture, stored turned 90 degrees clockwise. `offset` (points, y up) moves the trimmed rectangle
// from the centre of the untrimmed `originalSize`, which is the sprite's content size.
//
// The frame retains its texture.
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace rv {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Autoreleased; null when `texture` is null.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // The whole texture, or one unrotated, untrimmed rectangle of it.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace rv
