// Drawing through the headless renderer: transforms land on the right pixels, colour and opacity
// multiply, and quads of one texture and blend batch into one draw call.
#include <functional>

#include "RenderFixture.h"
#include "engine/render/GLView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace rv::test {
namespace {

// 16 x 16, quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
Texture2D* quadrants() {
    // Texture rows run down while design points run up, so the top quadrants appear at the higher
    // y on screen. Centred on (32, 32) the sprite covers 24..40 on both axes, with red around (28,
    // 36).
    return RenderFixture::makeTexture(16, 16, [](int x, int y) {
        bool left = x < 8, top = y < 8;
        if (top) return left ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 255};
        return left ? Pixel{0, 0, 255, 255} : Pixel{255, 255, 255, 255};
    });
}

// A design point, origin bottom left, and the colour expected there. Alpha is not compared.
struct Probe {
    float x, y;
    uint8_t r, g, b;
};

// The root is returned apart from the sprite because a case may wrap the sprite in a parent, and
// drawing has to start from the top of that chain.
struct TransformCase {
    const char* name;
    std::function<Node*(Sprite*)> place;  // positions the sprite, returns the root to draw
    std::vector<Probe> probes;
};

class SpriteTransformTest : public RenderFixture, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(SpriteTransformTest, LandsOnTheExpectedPixels) {
    const TransformCase& c = GetParam();
    Sprite* s = Sprite::createWithTexture(quadrants());
    Node* root = c.place(s);
    drawRoot(root);
    for (const Probe& p : c.probes) {
        Pixel px = at(p.x, p.y);
        // The channels are cast to int because a stream would print uint8_t values as characters.
        EXPECT_TRUE(near(px, p.r, p.g, p.b)) << c.name << " at (" << p.x << ", " << p.y << "): got " << int(px.r)
                                             << "," << int(px.g) << "," << int(px.b);
    }
}

// Outside the sprite's 24..40 box, so it must keep the black the frame was cleared to.
const Probe kOutside{4, 4, 0, 0, 0};

// The probes sit well inside a quadrant, away from its edges. For the rotation, red's offset from
// the centre (-4, 4) turns clockwise to (4, 4), hence the probe at (36, 36). For the scale, the
// width doubles to 16..48 while the height stays 24..40, so (32, 44) is black.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTransformTest,
    ::testing::Values(
        TransformCase{"centre anchor",
                      [](Sprite* s) { s->setPosition(32, 32); return s; },
                      {{28, 36, 255, 0, 0}, {36, 36, 0, 255, 0}, {28, 28, 0, 0, 255}, {36, 28, 255, 255, 255}, kOutside}},
        TransformCase{"flip x",
                      [](Sprite* s) { s->setPosition(32, 32); s->setFlippedX(true); return s; },
                      {{28, 36, 0, 255, 0}, {36, 36, 255, 0, 0}, {28, 28, 255, 255, 255}}},
        TransformCase{"flip y",
                      [](Sprite* s) { s->setPosition(32, 32); s->setFlippedY(true); return s; },
                      {{28, 36, 0, 0, 255}, {28, 28, 255, 0, 0}}},
        TransformCase{"rotation is clockwise",
                      [](Sprite* s) { s->setPosition(32, 32); s->setRotation(90); return s; },
                      {{36, 36, 255, 0, 0}, {36, 28, 0, 255, 0}, {28, 36, 0, 0, 255}}},
        TransformCase{"bottom-left anchor",
                      [](Sprite* s) { s->setAnchorPoint({0, 0}); s->setPosition(10, 10); return s; },
                      {{14, 22, 255, 0, 0}, {22, 14, 255, 255, 255}, {8, 8, 0, 0, 0}}},
        TransformCase{"scale x only",
                      [](Sprite* s) { s->setPosition(32, 32); s->setScale(2.f, 1.f); return s; },
                      {{18, 36, 255, 0, 0}, {46, 36, 0, 255, 0}, {32, 44, 0, 0, 0}}},
        TransformCase{"parent chain",
                      [](Sprite* s) {
                          Node* parent = Node::create();
                          // The sprite's corner lands at 40 + 0.5 * -32 = 24 and its 16 points
                          // shrink to 8, so it covers 24..32 and (34, 34) is outside.
                          parent->setPosition(40, 40);
                          parent->setScale(0.5f);
                          s->setAnchorPoint({0, 0});
                          s->setPosition(-32, -32);  // in the half-size parent: design (24, 24)
                          parent->addChild(s);
                          return parent;
                      },
                      {{26, 30, 255, 0, 0}, {30, 26, 255, 255, 255}, {34, 34, 0, 0, 0}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest takes only letters, digits and underscores in a parameter name, so "flip x"
        // becomes "flip_x". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

using RendererTest = RenderFixture;

TEST_F(RendererTest, TintAndOpacityMultiplyTheTexture) {
    Texture2D* white = makeTexture(8, 8, [](int, int) { return Pixel{255, 255, 255, 255}; });
    Node* root = Node::create();
    Sprite* tinted = Sprite::createWithTexture(white);
    tinted->setPosition(16, 16);
    tinted->setColor(Color3B(255, 0, 0));
    Sprite* faded = Sprite::createWithTexture(white);
    faded->setPosition(48, 16);
    // White at 128 of 255 over the black background gives about 128 in each channel.
    faded->setOpacity(128);
    root->addChild(tinted);
    root->addChild(faded);
    drawRoot(root);
    EXPECT_TRUE(near(at(16, 16), 255, 0, 0));
    EXPECT_TRUE(near(at(48, 16), 128, 128, 128));
}

TEST_F(RendererTest, AdditiveBlendAddsOverWhatIsBelow) {
    Texture2D* grey = makeTexture(8, 8, [](int, int) { return Pixel{100, 100, 100, 255}; });
    Node* root = Node::create();
    // Two sprites in the same place: 0 + 100 + 100 = 200. Ordinary blending of this opaque grey
    // would leave 100, and the sum stays below 255, so clamping cannot hide an error.
    for (int i = 0; i < 2; ++i) {
        Sprite* s = Sprite::createWithTexture(grey);
        s->setPosition(32, 32);
        s->setBlendFunc(BlendFunc::ADDITIVE);
        root->addChild(s);
    }
    drawRoot(root);
    EXPECT_TRUE(near(at(32, 32), 200, 200, 200));
}

TEST_F(RendererTest, OneDrawCallPerRunOfTextureAndBlend) {
    // The two textures have equal pixels but are separate objects, so a run has to break on which
    // texture is used, not on what it looks like.
    Texture2D* a = quadrants();
    Texture2D* b = quadrants();
    struct Case {
        const char* name;
        std::vector<std::pair<Texture2D*, BlendFunc>> sprites;
        int expectedCalls;
    };
    std::vector<std::pair<Texture2D*, BlendFunc>> board(300, {a, BlendFunc::ALPHA_NON_PREMULTIPLIED});
    // The draw order must be kept: a, b, a needs three calls, as joining the two runs of `a` would
    // move one across `b`.
    const Case cases[] = {
        {"a board of one sheet", board, 1},
        {"texture changes", {{a, {}}, {b, {}}, {a, {}}}, 3},
        {"blend changes", {{a, {}}, {a, BlendFunc::ADDITIVE}, {a, BlendFunc::ADDITIVE}}, 2},
    };
    for (const Case& c : cases) {
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(a);
        for (auto& [tex, blend] : c.sprites) {
            Sprite* s = Sprite::createWithTexture(tex);
            s->setBlendFunc(blend);
            // The positions are random because the counts must not depend on where the quads lie.
            // The remainder keeps each centre within the output.
            s->setPosition(float(rand() % W), float(rand() % H));
            // Through the Node type, the call is looked up among Node's own addChild overloads,
            // even for a sprite whose texture is not the batch's.
            static_cast<Node*>(batch)->addChild(s);
        }
        drawRoot(batch);
        EXPECT_EQ(renderer->getDrawCallCount(), c.expectedCalls) << c.name;
        // Both counts are for one frame: the second case expects 3 quads straight after a frame of
        // 300.
        EXPECT_EQ(renderer->getQuadCount(), int(c.sprites.size())) << c.name;
    }
}

TEST_F(RendererTest, ScreenshotWritesAPngOfTheFrame) {
    Sprite* s = Sprite::createWithTexture(quadrants());
    s->setPosition(32, 32);
    renderer->beginFrame(Color4B::BLACK);
    // Unlike drawRoot, nothing flushes after this, so the screenshot itself has to include what
    // was just visited.
    s->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
    std::string path = ::testing::TempDir() + "/render_shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(path));
    Texture2D* back = Texture2D::createWithImageData(
        [&] {
            FILE* f = std::fopen(path.c_str(), "rb");
            std::vector<uint8_t> bytes;
            // `c` is an int so that a 0xFF byte differs from EOF. If the file did not open, the
            // loop is skipped and the vector stays empty.
            for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
            if (f) std::fclose(f);
            return bytes;
        }(),
        path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixelsWide(), W);
    // Design (28, 36) is pixel row H - 1 - 36 from the top: the red quadrant.
    const uint8_t* p = &back->getPixels().data()[(size_t(H - 1 - 36) * W + 28) * 4];
    // Row 64 - 1 - 36 = 27 lies in the upper half of the sprite's rows 24..39.
    EXPECT_TRUE(near(Pixel{p[0], p[1], p[2], p[3]}, 255, 0, 0));
}

// The view the platform sets up: the renderer and the touch mapping must agree on where a design
// point is, for a tall phone frame and for the design frame itself.
TEST(RendererViewport, DrawingAndTouchMappingAgreeUnderFixedHeight) {
    struct Case {
        int w, h;
        // The height is fixed at 1024, so the width follows the frame's shape: 1024 * 54 / 96 =
        // 576, and 1024 * 48 / 64 = 768.
        float visibleWidth;
    };
    for (Case c : {Case{54, 96, 576.f}, Case{48, 64, 768.f}}) {
        RendererConfig config;
        config.headless = true;
        config.width = c.w;
        config.height = c.h;
        auto r = Renderer::create(config);
        ASSERT_NE(r, nullptr);
        RefPtr<GLView> view(GLView::createWithRect("test", Rect(0, 0, float(c.w), float(c.h))));
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::FIXED_HEIGHT);
        EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visibleWidth);
        // One scale serves both axes: for the tall frame 96 / 1024 = 0.09375, and 576 * 0.09375 =
        // 54 pixels, the full width.
        r->setViewport(view->getVisibleOrigin(), view->getScaleY());
        // Fill the left-bottom quarter of the visible area.
        Vec2 o = view->getVisibleOrigin();
        Size vs = view->getVisibleSize();
        r->beginFrame(Color4B::BLACK);
        r->drawSolidRect(AffineTransform::IDENTITY, Rect(o.x, o.y, vs.width / 2, vs.height / 2), Color4B(0, 255, 0, 255));
        int w = 0, h = 0;
        auto px = r->readPixels(&w, &h);
        // Reads the green channel, with y counted in rows from the top, so h - 3 is near the
        // bottom.
        auto green = [&](int x, int y) { return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 1] > 200; };
        EXPECT_TRUE(green(2, h - 3));       // bottom-left pixel
        EXPECT_FALSE(green(w - 3, h - 3));  // bottom-right
        EXPECT_FALSE(green(2, 2));          // top-left
        // A click on the bottom-left pixel is the visible origin in design points.
        Vec2 d = view->convertFrameToDesign(Vec2(0, float(c.h)));
        // Frame points run down and design points run up, so the frame's bottom edge must map to
        // design y 0.
        EXPECT_NEAR(d.x, o.x, 0.5f);
        EXPECT_NEAR(d.y, 0.f, 0.5f);
        Vec2 top = view->convertFrameToDesign(Vec2(float(c.w), 0));
        EXPECT_NEAR(top.x, o.x + vs.width, 1.f);
        EXPECT_NEAR(top.y, 1024.f, 1.f);
    }
    // No fixture cleans up after this test, so it drains the pool itself, once the loop's views
    // have gone out of scope.
    AutoreleasePool::getInstance().drain();
}

// In a window a still screen is not drawn again: a frame equal to the one shown is left out, and
// any change (a moved sprite, an exposed window) is drawn.
class DeferredFrameTest : public RenderFixture {};

TEST_F(DeferredFrameTest, AFrameEqualToTheOneShownIsLeftOutAndAnyChangeIsDrawn) {
    renderer->setDeferred(true);
    // RefPtr holds the texture and the sprite, as the same sprite is drawn over many frames.
    RefPtr<Texture2D> red(makeTexture(8, 8, [](int, int) { return Pixel{255, 0, 0, 255}; }));
    RefPtr<Sprite> sprite(Sprite::createWithTexture(red.get()));
    sprite->setPosition(20, 20);
    // Records the whole frame anew each time and returns what present() reports: true if it was
    // drawn, false if it was left out.
    auto frameOf = [&] {
        renderer->beginFrame(Color4B::BLACK);
        sprite->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
        return renderer->present();
    };
    EXPECT_TRUE(frameOf());
    EXPECT_FALSE(frameOf());  // nothing moved
    EXPECT_FALSE(frameOf());
    sprite->setPosition(21, 20);
    EXPECT_TRUE(frameOf());
    // The comparison is with the latest frame shown, so the moved sprite counts as still from its
    // second frame on.
    EXPECT_FALSE(frameOf());
    // The sprite has not changed here; the invalidation alone must get the next frame drawn.
    renderer->invalidate();
    EXPECT_TRUE(frameOf());

    // A frame kept back is drawn when its pixels are read.
    renderer->beginFrame(Color4B::BLACK);
    sprite->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
    renderer->flush();
    // Fills the fixture's own frame and size, which at() reads.
    frame = renderer->readPixels(&fw, &fh);
    EXPECT_TRUE(near(at(21, 20), 255, 0, 0));
    EXPECT_TRUE(near(at(40, 40), 0, 0, 0));
}

// A colour layer draws through the renderer it is visited with; nothing has to be installed first.
class ColourLayerTest : public RenderFixture {};

TEST_F(ColourLayerTest, FillsItsRectangle) {
    // Placed at (8, 8) by its bottom-left corner, the layer covers 8..28 x 8..18. So (27, 17) is
    // its last pixel, (30, 10) lies to the right and (10, 20) above.
    RefPtr<LayerColor> layer(LayerColor::create(Color4B(0, 0, 255, 255), 20, 10));
    layer->setPosition(8, 8);
    drawRoot(layer.get());
    EXPECT_TRUE(near(at(10, 10), 0, 0, 255));
    EXPECT_TRUE(near(at(27, 17), 0, 0, 255));
    EXPECT_TRUE(near(at(30, 10), 0, 0, 0));
    EXPECT_TRUE(near(at(10, 20), 0, 0, 0));
}

}  // namespace
}  // namespace rv::test
