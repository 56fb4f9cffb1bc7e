/*
 * Two-component float arithmetic for positions and directions. Binary operators return new
 * vectors, while the compound ones change the left operand and return it. distance and normalized
 * both build on length. Equality is exact, so computed results that differ by rounding compare
 * unequal.
 */
#pragma once
#include <cmath>

namespace rv {

// A point or a vector in design points (origin bottom left, y up).
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // No check for zero: dividing by it gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    Vec2 normalized() const {
        float l = length();
        // A zero-length vector stays zero instead of becoming NaN; (3, 4) has length 5 and gives
        // (0.6, 0.8).
        return l > 0.f ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle of the vector from the +x axis, in radians.
    float angle() const { return std::atan2(y, x); }

    // Declared here and defined below, because the class is still incomplete at this point and
    // cannot have a constexpr member of its own type.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};

}  // namespace rv
