/*
 * A width and height pair of floats, zero by default, compared exactly without tolerance; scaling
 * returns a new Size and leaves the operand unchanged.
 */
#pragma once

namespace rv {

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.f, 0.f};

}  // namespace rv
