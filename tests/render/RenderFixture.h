#pragma once
// A headless renderer of a small output with design points mapped 1:1 to pixels, and helpers to
// read back what was drawn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace rv::test {

struct Pixel {
    uint8_t r, g, b, a;
};

class RenderFixture : public ::testing::Test {
public:
    // A texture of w x h pixels filled by `fill(x, y)` (y down from the top row).
    template <class F>
    static Texture2D* makeTexture(int w, int h, F fill) {
        std::vector<uint8_t> px(size_t(w * h) * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Pixel c = fill(x, y);
                uint8_t* p = &px[size_t(y * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        return Texture2D::createWithPixels(w, h, std::move(px));
    }

protected:
    static constexpr int W = 64;
    static constexpr int H = 64;

    void SetUp() override {
        RendererConfig config;
        config.headless = true;
        config.width = W;
        config.height = H;
        renderer = Renderer::create(config);
        ASSERT_NE(renderer, nullptr) << "no headless renderer";
        renderer->setViewport(Vec2(0, 0), 1.f);
        renderer->beginFrame(Color4B::BLACK);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        renderer.reset();
    }

    // Draws `node` (and its subtree) as the root of a frame and reads the frame back.
    void drawRoot(Node* node) {
        renderer->beginFrame(Color4B::BLACK);
        node->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
        renderer->flush();
        frame = renderer->readPixels(&fw, &fh);
    }
    // The pixel covering design point (x, y) (origin bottom left).
    Pixel at(float x, float y) const {
        int px = int(x), py = fh - 1 - int(y);
        const uint8_t* p = &frame[(size_t(py) * size_t(fw) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<Renderer> renderer;
    std::vector<uint8_t> frame;
    int fw = 0, fh = 0;
};

inline bool near(const Pixel& p, uint8_t r, uint8_t g, uint8_t b, int tol = 8) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

}  // namespace rv::test
