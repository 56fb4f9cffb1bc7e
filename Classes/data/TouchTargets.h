#pragma once
// How small a control may be under a finger. A finger needs about 44 CSS pixels; the narrowest
// phones the game is laid out for (360 CSS pixels across, 576 points) show 0.625 pixels a point,
// so every control takes touches over at least this many points each way, whatever its picture.
constexpr float kMinimumTouchPoints = 72.f;
