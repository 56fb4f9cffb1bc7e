#pragma once
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace rv {

// One corner of a quad as nodes hand it to the Renderer: position in design points (origin bottom
// left, y up), colour already multiplied by tint and opacity, texture coordinate normalised 0..1
// with (0, 0) the top-left pixel of the texture.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

}  // namespace rv
