#include "LoadingRing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture2D.h"

namespace {
// Steps the arc moves in: finer than any download reports, coarse enough not to redraw per byte.
constexpr int kSteps = 128;
constexpr float kOuter = 28.f, kInner = 21.f;  // radii, points
constexpr float kPi = 3.14159265f;
}  // namespace

LoadingRing* LoadingRing::create() {
    auto* ring = new LoadingRing();
    rv::Texture2D* texture = rv::Texture2D::createWithPixels(kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4, 0));
    if (!ring->initWithTexture(texture)) {
        delete ring;
        return nullptr;
    }
    ring->redraw();
    ring->autorelease();
    return ring;
}

void LoadingRing::setProgress(float progress) {
    _progress = std::clamp(progress, 0.f, 1.f);
    if (int(_progress * kSteps) != _drawnStep) redraw();
}

void LoadingRing::redraw() {
    _drawnStep = int(_progress * kSteps);
    const float filled = float(_drawnStep) / kSteps;
    std::vector<uint8_t> px(size_t(kSize) * kSize * 4);
    const float c = kSize / 2.f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - c, dy = c - (y + 0.5f);
            const float r = std::sqrt(dx * dx + dy * dy);
            // One pixel of soft edge inside and out.
            const float cover = std::clamp(std::min(r - kInner, kOuter - r) + 0.5f, 0.f, 1.f);
            if (cover <= 0.f) continue;
            // Clockwise from the top.
            float turn = std::atan2(dx, dy) / (2 * kPi);
            if (turn < 0) turn += 1.f;
            const bool lit = turn < filled;
            uint8_t* p = &px[(size_t(y) * kSize + size_t(x)) * 4];
            p[0] = lit ? 242 : 90, p[1] = lit ? 193 : 74, p[2] = lit ? 78 : 58;  // the game's gold, and dusk stone
            p[3] = uint8_t(std::lround(cover * (lit ? 255.f : 160.f)));
        }
    getTexture()->setPixels(kSize, kSize, std::move(px));
}
