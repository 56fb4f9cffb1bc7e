// Frame cost of a board-sized scene (300 sprites of one sheet in a batch node plus a 50-particle
// system on the same sheet) through the engine, against a bare SDL2 program that draws the same
// quads with one SDL_RenderGeometry call. Both run on the headless OpenGL renderer and end each
// frame by reading one pixel back, which waits for llvmpipe to finish. Prints engine / bare.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"

namespace {

constexpr int kSprites = 300;
constexpr int kParticles = 50;
constexpr int kTileW = 126, kTileH = 108;
// Set by RatioReporter and read by main after the runs. Zero means that benchmark has not
// reported, as when a filter left it out.
double g_engineNs = 0, g_bareNs = 0;

std::unique_ptr<rv::Renderer> makeRenderer() {
    rv::RendererConfig c;
    c.headless = true;
    return rv::Renderer::create(c);
}

rv::Texture2D* makeSheet() {
    std::vector<uint8_t> px(512 * 512 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        // The byte casts wrap at 256, and every fifth pixel is half clear so that blending has
        // work to do. Pixel 10 has i = 40: red 280 wraps to 24, green is 120, alpha is 128.
        px[i] = uint8_t(i * 7), px[i + 1] = uint8_t(i * 3), px[i + 2] = 128, px[i + 3] = (i / 4) % 5 ? 255 : 128;
    }
    return rv::Texture2D::createWithPixels(512, 512, std::move(px));
}

// SDL queues draw commands, and reading pixels forces them out first. Without this a frame's
// timing could end with its drawing still pending.
void waitForGpu(rv::Renderer& r) {
    uint32_t pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r.getSDLRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// The board: sprites of one sheet, turned and tinted like tiles, and a particle system textured
// from the same sheet.
rv::SpriteBatchNode* makeBoard(rv::Texture2D* sheet) {
    rv::SpriteBatchNode* board = rv::SpriteBatchNode::createWithTexture(sheet);
    for (int i = 0; i < kSprites; ++i) {
        // The three source columns start at 0, 130 and 260; the last ends at 386, inside the 512
        // wide sheet.
        rv::Sprite* s = rv::Sprite::createWithTexture(sheet, rv::Rect(float(i % 3) * 130, 0, kTileW, kTileH));
        // Fixed steps, not random ones, so both benchmarks get the same layout. Sprite 100 lands
        // at x = 3700 % 768 = 628 and y = 5300 % 1024 = 180.
        s->setPosition(float((i * 37) % 768), float((i * 53) % 1024));
        s->setRotation(float(i % 6) * 60.f);
        // BM_BareSDLFrame repeats this tint as a constant, so change both together.
        s->setColor(rv::Color3B(255, 220, 200));
        board->addChild(s);
    }
    // The emission rate asks for some 16,667 particles in the single 1/60 s update below, far
    // above the cap of 50. Zero speed and equal start and finish colours keep them still and
    // white.
    rv::ValueMap fx{{"maxParticles", kParticles}, {"particleLifespan", 100.0}, {"emissionRate", 1e6},
                    {"speed", 0}, {"startParticleSize", 32}, {"startColorRed", 1.0}, {"startColorGreen", 1.0},
                    {"startColorBlue", 1.0}, {"startColorAlpha", 1.0}, {"finishColorRed", 1.0},
                    {"finishColorGreen", 1.0}, {"finishColorBlue", 1.0}, {"finishColorAlpha", 1.0},
                    {"sourcePositionVariancex", 300}, {"sourcePositionVariancey", 400}};
    rv::ParticleSystemQuad* particles = rv::ParticleSystemQuad::create(fx);
    particles->setTextureWithRect(sheet, rv::Rect(0, 200, 32, 32));
    particles->setPosition(384, 512);
    particles->update(1.f / 60.f);
    board->addChild(particles);
    return board;
}

void BM_EngineBoardFrame(benchmark::State& state) {
    auto r = makeRenderer();
    if (!r) return state.SkipWithError("no headless renderer");
    rv::Texture2D* sheet = makeSheet();
    rv::RefPtr<rv::SpriteBatchNode> board(makeBoard(sheet));
    // The RefPtr must hold the board before the pool is drained, so that the board outlives the
    // release of what was created while building it.
    rv::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        r->beginFrame(rv::Color4B::BLACK);
        // The board is visited directly, with no director and no update, so the timing covers the
        // walk over the nodes and the drawing of an unchanging scene.
        board->visit(*r, rv::AffineTransform::IDENTITY, rv::DrawState{});
        r->flush();
        waitForGpu(*r);
    }
    state.counters["draw_calls"] = r->getDrawCallCount();
    state.counters["quads"] = r->getQuadCount();
}

// The same quads, computed once from the same scene, handed to SDL in one call per frame.
void BM_BareSDLFrame(benchmark::State& state) {
    auto r = makeRenderer();
    if (!r) return state.SkipWithError("no headless renderer");
    SDL_Renderer* sdl = r->getSDLRenderer();
    rv::Texture2D* sheet = makeSheet();
    rv::RefPtr<rv::SpriteBatchNode> board(makeBoard(sheet));
    SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 512, 512);
    SDL_UpdateTexture(tex, nullptr, sheet->getPixels().data(), 512 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const float outH = r->getOutputSize().height;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // Adds a quad as two triangles that share the edge between corners 1 and 2. y is flipped
    // because the engine counts up from the bottom and SDL down from the top: at a height of 1024,
    // y 100 becomes 924.
    auto push = [&](const rv::Vertex (&q)[4], SDL_Color c) {
        int base = int(v.size());
        for (const rv::Vertex& p : q) v.push_back({{p.position.x, outH - p.position.y}, c, {p.texCoord.x, p.texCoord.y}});
        for (int k : {0, 1, 2, 1, 3, 2}) idx.push_back(base + k);
    };
    for (rv::Node* n : board->getChildren()) {
        if (auto* s = dynamic_cast<rv::Sprite*>(n)) {
            // The board itself is never moved or turned, so a sprite's transform to its parent
            // already gives the scene position.
            rv::AffineTransform w = s->getNodeToParentTransform();
            rv::Vertex q[4];
            for (int i = 0; i < 4; ++i) q[i] = {w.apply(s->getLocalQuad()[i].position), {}, s->getLocalQuad()[i].texCoord};
            push(q, SDL_Color{255, 220, 200, 255});
        } else if (auto* p = dynamic_cast<rv::ParticleSystemQuad*>(n)) {
            for (const rv::Particle& pt : p->getEmitter().getParticles()) {
                // Particle positions are offsets from the system's own position, (384, 512).
                rv::Vec2 c = pt.position + p->getPosition();
                float h = pt.size / 2;
                // The same 32 x 32 rectangle at (0, 200) that makeBoard sets, over the sheet's 512
                // pixels: v runs from 0.390625 to 0.453125. The lower corners take v1 because v
                // grows downward in the sheet.
                float u0 = 0.f, u1 = 32.f / 512.f, v0 = 200.f / 512.f, v1 = 232.f / 512.f;
                rv::Vertex q[4] = {{{c.x - h, c.y - h}, {}, {u0, v1}}, {{c.x + h, c.y - h}, {}, {u1, v1}},
                                   {{c.x - h, c.y + h}, {}, {u0, v0}}, {{c.x + h, c.y + h}, {}, {u1, v0}}};
                push(q, SDL_Color{255, 255, 255, 255});
            }
        }
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
        waitForGpu(*r);
    }
    // Six indices make a quad, so 300 sprites and 50 particles give 2100 / 6 = 350.
    state.counters["quads"] = double(idx.size() / 6);
    SDL_DestroyTexture(tex);
}

BENCHMARK(BM_EngineBoardFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareSDLFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the mean real time of each run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The value comes in the benchmark's own time unit, so the ratio holds only while both
            // benchmarks are registered with the same one, here milliseconds.
            double ns = run.GetAdjustedRealTime();
            // Runs are told apart by a word in the benchmark's name, so renaming either one must
            // keep "Engine" or "Bare" in it.
            if (run.benchmark_name().find("Engine") != std::string::npos) g_engineNs = ns;
            if (run.benchmark_name().find("Bare") != std::string::npos) g_bareNs = ns;
        }
        // Passing the runs on keeps the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The final 0 leaves a driver already set in the environment in place. This must come before
    // the benchmarks create a renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both figures are needed, so a filtered run prints no ratio. For example, 2.6 ms against 2.0
    // ms prints 1.30.
    if (g_engineNs > 0 && g_bareNs > 0) {
        std::printf("render frame ratio engine / bare SDL2: %.2f (goal <= 1.3)\n", g_engineNs / g_bareNs);
    }
    benchmark::Shutdown();
    return 0;
}
