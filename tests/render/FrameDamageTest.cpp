// Drawing only what changed between frames: the damage found between two lists of quads, and a
// long run of changing frames whose pixels, drawn over the previous frame, must equal the same
// frame drawn whole. In the offscreen build the frames are kept in a canvas; under a real X
// display (the windowed run of this test) in the window's back buffer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/FrameDamage.h"

namespace rv::test {
namespace {

// --- the damage between two frames -----------------------------------------------------------

struct Box {
    float x, y, w, h;
    // Serves as an identity alone: Quads turns the number into a pointer value with no texture
    // behind it, so it can be compared but not followed.
    int texture = 1;
    uint8_t alpha = 255;
};

// Quads as the renderer keeps them, from boxes in output pixels.
class Quads {
public:
    // The vertices get their full size before the loop because each quad keeps a pointer into
    // them. Growing the vector later would leave those pointers dangling, and a copy of a Quads
    // would still point into the original.
    explicit Quads(const std::vector<Box>& boxes) : _vertices(boxes.size() * 4) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            // Corners run bottom left, bottom right, top left, top right, with y growing
            // downwards. A box at (10, 10) of size 20 gives (10, 30), (30, 30), (10, 10), (30,
            // 10).
            const float xs[4] = {b.x, b.x + b.w, b.x, b.x + b.w}, ys[4] = {b.y + b.h, b.y + b.h, b.y, b.y};
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex& v = _vertices[i * 4 + size_t(k)];
                std::memset(&v, 0, sizeof v);
                v.position = SDL_FPoint{xs[k], ys[k]};
                v.color = SDL_Color{255, 255, 255, b.alpha};
                // The same four coordinates for each box, so texture coordinates cannot be the
                // cause of damage in these tests.
                v.tex_coord = SDL_FPoint{float(k & 1), float(k >> 1)};
            }
            _quads.push_back({reinterpret_cast<const void*>(uintptr_t(b.texture)), 1, &_vertices[i * 4]});
        }
    }
    const std::vector<DrawnQuad>& get() const { return _quads; }

private:
    std::vector<SDL_Vertex> _vertices;
    std::vector<DrawnQuad> _quads;
};

// The right and bottom edges are exclusive: the last pixel is (319, 239).
const PixelRect kOutput{0, 0, 320, 240};

// Tells whether at least one rectangle holds the pixel. Rectangles are half open, so two that
// share an edge do not both claim its pixels.
bool covers(const std::vector<PixelRect>& rects, int x, int y) {
    for (const PixelRect& r : rects)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
}

struct DamageCase {
    const char* name;
    std::vector<Box> before, after;
    std::vector<std::pair<int, int>> damaged;    // pixels that must be drawn again
    std::vector<std::pair<int, int>> untouched;  // pixels far from any change, left alone
};

// GoogleTest finds this function by the argument's type and prints the case's name in place of its
// bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class FrameDamageCases : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FrameDamageCases, CoverEveryChangedPixelAndLeaveTheRest) {
    const DamageCase& c = GetParam();
    Quads before(c.before), after(c.after);
    // The last argument caps the number of rectangles, which is checked below.
    const std::vector<PixelRect> damage = frameDamage(before.get(), after.get(), kOutput, 8);
    // A case without damaged pixels demands no damage at all, which is stricter than its list of
    // untouched pixels.
    if (c.damaged.empty()) {
        EXPECT_TRUE(damage.empty());
    }
    for (auto [x, y] : c.damaged) EXPECT_TRUE(covers(damage, x, y)) << "(" << x << ", " << y << ")";
    for (auto [x, y] : c.untouched) EXPECT_FALSE(covers(damage, x, y)) << "(" << x << ", " << y << ")";
    EXPECT_LE(damage.size(), 8u);
    for (const PixelRect& r : damage) {
        // Empty rectangles, or ones reaching past the output, would be wasted or wrong as areas to
        // redraw.
        EXPECT_FALSE(r.empty());
        EXPECT_TRUE(r.intersect(kOutput) == r) << "outside the output";
    }
}

// The three boxes lie apart from each other, so damage to one does not have to touch another. kA
// covers pixels 10 to 29 both ways.
const Box kA{10, 10, 20, 20}, kB{200, 150, 30, 30}, kC{100, 100, 40, 40};

// "Moved" must damage both the old place, 200 to 229 across, and the new one, 260 to 289.
// "Appeared" puts kC between kA and kB: kB changes its index in the list but not its look, so it
// must stay untouched, and quads cannot simply be compared index by index. In "Reordered" the two
// boxes overlap from 115 to 139 both ways, and (130, 130) lies inside that.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDamageCases,
    ::testing::Values(
        DamageCase{"Same", {kA, kB, kC}, {kA, kB, kC}, {}, {{15, 15}, {210, 160}}},
        DamageCase{"Moved", {kA, kB}, {kA, Box{260, 150, 30, 30}}, {{205, 155}, {275, 165}}, {{15, 15}, {120, 60}}},
        DamageCase{"Appeared", {kA, kB}, {kA, kC, kB}, {{100, 100}, {139, 139}}, {{15, 15}, {215, 165}, {300, 20}}},
        DamageCase{"Went", {kA, kC, kB}, {kA, kB}, {{120, 120}}, {{15, 15}, {215, 165}}},
        DamageCase{"OtherTexture", {kA, kB}, {kA, Box{200, 150, 30, 30, 2}}, {{215, 165}}, {{15, 15}}},
        DamageCase{"Fainter", {kA, kB}, {Box{10, 10, 20, 20, 1, 128}, kB}, {{15, 15}, {29, 29}}, {{215, 165}}},
        // Two overlapping quads swap places: where they overlap the other one is now on top.
        DamageCase{"Reordered", {kA, Box{115, 115, 40, 40}, kC}, {kA, kC, Box{115, 115, 40, 40}},
                   {{130, 130}}, {{15, 15}, {300, 20}}},
        DamageCase{"AllGone", {kA, kB}, {}, {{15, 15}, {215, 165}}, {{300, 20}}},
        DamageCase{"OffTheOutput", {kA}, {kA, Box{-500, 400, 30, 30}}, {}, {{15, 15}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameDamage, ManySmallChangesBecomeAFewRectanglesThatStillCoverThem) {
    std::vector<Box> before, after;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0.f, 300.f), y(0.f, 220.f);
    for (int i = 0; i < 300; ++i) {
        before.push_back(Box{x(rng), y(rng), 6, 6});
        // All 300 quads shift by one pixel, so far more places change than the cap of 8 allows and
        // rectangles have to be merged.
        after.push_back(Box{before.back().x + 1.f, before.back().y, 6, 6});
    }
    Quads b(before), a(after);
    const std::vector<PixelRect> damage = frameDamage(b.get(), a.get(), kOutput, 8);
    ASSERT_LE(damage.size(), 8u);
    // Takes the centre of each 6-pixel box. The boxes reach at most 307 across and 226 down, so
    // these centres all lie inside the output.
    for (const Box& q : after) EXPECT_TRUE(covers(damage, int(q.x + 3), int(q.y + 3)));
}

TEST(FrameDamage, CornersThatAreNotNumbersDamageTheWholeOutput) {
    // Comparisons with NaN are false, so no bounds can be worked out from such corners. Redrawing
    // everything is the answer that misses nothing; two opposite corners of the output stand for
    // it.
    Quads before({kA}), after({Box{NAN, 10, 20, 20}});
    const std::vector<PixelRect> damage = frameDamage(before.get(), after.get(), kOutput, 8);
    EXPECT_TRUE(covers(damage, 0, 0));
    EXPECT_TRUE(covers(damage, 319, 239));
}

// --- frames drawn over the previous one equal frames drawn whole -----------------------------

struct Piece {
    // Index into the fixture's textures, 0 to 2.
    int texture;
    // x and y are the centre, size is the side of the square and turn its angle in radians.
    float x, y, size, turn;
    uint8_t alpha;
    // Index into the blends table in draw, 0 to 2.
    int blend;
    bool shown;
};

// Owns a renderer and three small textures, and draws lists of pieces with them. Each test decides
// when to read pixels and when to present.
class DamagedFramesTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 240;

    void SetUp() override {
        RendererConfig config;
        // A window when a display is given (the windowed run), else the offscreen driver's.
        const char* video = std::getenv("SDL_VIDEODRIVER");
        // The offscreen driver counts as headless even when DISPLAY is set.
        config.headless = !std::getenv("DISPLAY") || (video && std::strcmp(video, "offscreen") == 0);
        config.width = kW;
        config.height = kH;
        renderer = Renderer::create(config);
        ASSERT_NE(renderer, nullptr);
        renderer->setViewport(Vec2(0, 0), 1.f);
        renderer->setDeferred(true);
        // Transparency grows towards one corner's opposite: x + y reaches 30 and 30 * 9 is 270,
        // hence the cap at 255. The second texture is opaque and the third varies in alpha across
        // its width, so blending over old pixels would show up as a difference.
        textures.emplace_back(RenderFixture::makeTexture(16, 16, [](int x, int y) {
            return Pixel{uint8_t(x * 16), uint8_t(y * 16), 200, uint8_t(std::min(255, (x + y) * 9))};
        }));
        textures.emplace_back(RenderFixture::makeTexture(8, 8, [](int x, int y) {
            return Pixel{uint8_t((x ^ y) * 32), 90, uint8_t(255 - y * 30), 255};
        }));
        textures.emplace_back(RenderFixture::makeTexture(12, 12, [](int x, int) {
            return Pixel{250, 240, 10, uint8_t(x * 20)};
        }));
    }
    void TearDown() override {
        // The textures are let go before the renderer, since SDL destroys a renderer's textures
        // along with it.
        textures.clear();
        Director::getInstance()->reset();
        renderer.reset();
    }

    // Draws the shown pieces in list order, so their place in the vector decides which is on top.
    // It stops short of present, because SDL does not promise the back buffer's content afterwards
    // and the tests read pixels first.
    void draw(const std::vector<Piece>& pieces, const Color4B& clear) {
        static const BlendFunc blends[] = {BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc::ADDITIVE,
                                           BlendFunc::ALPHA_PREMULTIPLIED};
        renderer->beginFrame(clear);
        for (const Piece& p : pieces) {
            if (!p.shown) continue;
            Vertex v[4];
            // Half the side times cosine and sine, so the offsets are the corners of a square
            // already turned about its centre. With size 30 and turn 0, c is 15 and s is 0, giving
            // (-15, -15), (15, -15), (-15, 15) and (15, 15).
            const float c = std::cos(p.turn) * p.size / 2, s = std::sin(p.turn) * p.size / 2;
            const Vec2 offsets[4] = {{-c + s, -s - c}, {c + s, s - c}, {-c - s, -s + c}, {c - s, s + c}};
            const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            for (int k = 0; k < 4; ++k)
                v[k] = Vertex{Vec2(p.x + offsets[k].x, p.y + offsets[k].y), Color4B(255, 255, 255, p.alpha), uv[k]};
            renderer->drawQuad(textures[size_t(p.texture)].get(), blends[p.blend], v);
        }
        renderer->flush();
    }

    std::vector<uint8_t> pixels() {
        int w = 0, h = 0;
        // Four bytes per pixel, row by row, which the index arithmetic in the tests relies on.
        std::vector<uint8_t> px = renderer->readPixels(&w, &h);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }

    std::unique_ptr<Renderer> renderer;
    std::vector<RefPtr<Texture2D>> textures;
};

TEST_F(DamagedFramesTest, EveryFrameDrawnOverTheLastEqualsItDrawnWhole) {
    std::mt19937 rng(11);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Gives 0 to n - 1, so n must be above zero.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<Piece> pieces;
    // Values in braces are evaluated from left to right, so the seeded generator fills the fields
    // in a fixed order.
    for (int i = 0; i < 24; ++i)
        pieces.push_back({pick(3), uniform(0, kW), uniform(0, kH), uniform(8, 60), uniform(0, 6.3f),
                          uint8_t(pick(256)), pick(3), true});
    // Count the frames redrawn in part and those not redrawn at all. Every tenth frame changes
    // nothing, which makes 12 still frames in 120.
    int partial = 0, still = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // A few pieces change each frame, as sprites of an animated screen do.
        const int changes = frame % 10 == 9 ? 0 : 1 + pick(3);
        for (int k = 0; k < changes; ++k) {
            Piece& p = pieces[size_t(pick(int(pieces.size())))];
            switch (pick(6)) {
                case 0: p.x += uniform(-12, 12), p.y += uniform(-12, 12); break;
                case 1: p.turn += uniform(-0.5f, 0.5f); break;
                case 2: p.alpha = uint8_t(pick(256)); break;
                // A hidden piece is skipped by draw, so its quad goes missing from the list or
                // comes back into it.
                case 3: p.shown = !p.shown; break;
                case 4: p.texture = pick(3); break;
                default: std::swap(p, pieces[size_t(pick(int(pieces.size())))]); break;  // drawing order
            }
        }
        draw(pieces, Color4B(20, 30, 40, 255));
        const std::vector<uint8_t> drawnOver = pixels();
        // Has to be fetched before the second draw, which redraws the whole output and would
        // replace the answer.
        const std::vector<PixelRect> redrawn = renderer->getRedrawnRects();
        renderer->present();
        if (redrawn.empty()) ++still;
        else if (redrawn.size() > 1 || redrawn[0].area() < kW * kH) ++partial;
        // The same frame drawn whole.
        renderer->invalidate();
        // The next frame is drawn over this whole one, so an error shows in the frame that caused
        // it and does not carry on into later ones.
        draw(pieces, Color4B(20, 30, 40, 255));
        const std::vector<uint8_t> whole = pixels();
        renderer->present();
        // Must hold before the loop, which uses one index for both buffers.
        ASSERT_EQ(drawnOver.size(), whole.size());
        size_t differ = 0;
        // Compares the three colour bytes of each pixel and leaves out alpha.
        for (size_t i = 0; i < whole.size(); i += 4)
            if (std::memcmp(&whole[i], &drawnOver[i], 3) != 0) ++differ;
        ASSERT_EQ(differ, 0u) << "frame " << frame << ": pixels drawn over the last frame differ from it drawn whole";
    }
    // Otherwise the run proves nothing about drawing in parts.
    EXPECT_GT(partial, 60);
    EXPECT_GT(still, 5);
    // Set for a run that must use the window's back buffer; other runs may keep their frames
    // elsewhere.
    if (std::getenv("RV_EXPECT_BACK_BUFFER")) {
        EXPECT_TRUE(renderer->keepsFramesInBackBuffer());
    }
}

// A texture may go while the frame that draws it is kept back: the frame still shows it (its
// device copy outlives it until the frame is shown), a texture made afterwards in its place,
// perhaps at the same addresses, is drawn rather than taken for the one that went, and after one
// goes between frames the next frame is whole, the quads that stayed where they were included.
TEST_F(DamagedFramesTest, ATextureThatGoesWhileItsFrameIsKeptStillShowsAndItsSuccessorIsDrawn) {
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        RefPtr<Texture2D> t(RenderFixture::makeTexture(8, 8, [=](int, int) { return Pixel{r, g, b, 255}; }));
        AutoreleasePool::getInstance().drain();  // the RefPtr holds the only reference
        return t;
    };
    auto drawAt = [&](Texture2D* t, float x, float y) {
        const Vertex v[4] = {{{x, y}, Color4B::WHITE, {0, 1}}, {{x + 8, y}, Color4B::WHITE, {1, 1}},
                             {{x, y + 8}, Color4B::WHITE, {0, 0}}, {{x + 8, y + 8}, Color4B::WHITE, {1, 0}}};
        renderer->drawQuad(t, BlendFunc::ALPHA_NON_PREMULTIPLIED, v);
    };
    // The pixel covering design point (x, y), y up from the bottom.
    auto rgbAt = [&](const std::vector<uint8_t>& px, int x, int y) {
        const uint8_t* p = &px[(size_t(kH - 1 - y) * kW + size_t(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    using RGB = std::array<int, 3>;
    RefPtr<Texture2D> white = solid(255, 255, 255), red = solid(255, 0, 0);
    renderer->beginFrame(Color4B::BLACK);
    drawAt(white.get(), 280, 200);
    drawAt(red.get(), 16, 16);
    renderer->present();
    // Moved, so the kept frame has to draw it again, after it is gone.
    renderer->beginFrame(Color4B::BLACK);
    drawAt(white.get(), 280, 200);
    drawAt(red.get(), 32, 32);
    renderer->flush();
    red.reset();
    EXPECT_EQ(rgbAt(pixels(), 36, 36), (RGB{255, 0, 0})) << "the frame lost the quad of a texture that went";
    renderer->present();

    RefPtr<Texture2D> green = solid(0, 255, 0);
    renderer->beginFrame(Color4B::BLACK);
    drawAt(white.get(), 280, 200);
    drawAt(green.get(), 32, 32);
    renderer->flush();
    EXPECT_EQ(rgbAt(pixels(), 36, 36), (RGB{0, 255, 0})) << "the new texture was taken for the one that went";
    renderer->present();

    green.reset();  // between frames, as a screen frees its images
    renderer->beginFrame(Color4B::BLACK);
    drawAt(white.get(), 280, 200);
    renderer->flush();
    const std::vector<uint8_t> px = pixels();
    EXPECT_EQ(rgbAt(px, 284, 204), (RGB{255, 255, 255})) << "a quad that stayed was lost";
    EXPECT_EQ(rgbAt(px, 36, 36), (RGB{0, 0, 0}));
    renderer->present();
}

TEST_F(DamagedFramesTest, AChangedClearColourOrClipDrawsTheFrameWhole) {
    std::vector<Piece> pieces{{0, 50, 50, 30, 0, 255, 0, true}};
    draw(pieces, Color4B::BLACK);
    renderer->present();
    // The quads are the same as before, so comparing quads alone would find no damage. The new
    // clear colour shows wherever no piece lies, hence one rectangle of 320 * 240 pixels.
    draw(pieces, Color4B(0, 0, 80, 255));
    pixels();
    ASSERT_EQ(renderer->getRedrawnRects().size(), 1u);
    EXPECT_EQ(renderer->getRedrawnRects()[0].area(), kW * kH);
    renderer->present();
    // Now colour and quads both stay the same and the clip alone differs.
    renderer->setClip(Rect(10, 10, 200, 200));
    draw(pieces, Color4B(0, 0, 80, 255));
    // Pixel (5, 5) lies outside the clip, which starts at 10. Its blue byte, at (5 * 320 + 5) * 4
    // + 2 = 6422, must hold the 80 of the clear colour.
    const std::vector<uint8_t> px = pixels();
    ASSERT_EQ(renderer->getRedrawnRects().size(), 1u);
    EXPECT_EQ(renderer->getRedrawnRects()[0].area(), kW * kH);
    // The clear covers the whole output; drawing stays inside the clip.
    EXPECT_EQ(px[(size_t(5) * kW + 5) * 4 + 2], 80);
}

}  // namespace
}  // namespace rv::test
