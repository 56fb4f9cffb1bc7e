// The first screens' images decoded at once and in slices, as the page's cover decodes them while
// it waits for the tap: per image, the whole decode's time, and in steps of the texture cache's
// size, their number and the longest one (what the page could be held up by, before the
// browser's own slowdown). Over the generated assets (RUVANTA_RESOURCES_DIR/SD).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/render/ImageDecoder.h"
#include "engine/render/SlicedImageDecode.h"
#include "engine/render/Texture2D.h"

namespace {

const char* const kImages[] = {"Talvesk.png",  "mainMenuPlantLeft.png", "mainMenuPlantRight_Vine.png", "menuRays_0.png",
                               "door.png",     "menu_collapsed_BG.png", "title_MG_00.png",             "rv_font.png",
                               "gameSheet.png"};
constexpr size_t kSlicePixels = 32 * 1024;

rv::PixelBuffer fileOf(const std::string& name) {
    std::string error;
    return rv::Texture2D::readFile(std::string(RUVANTA_RESOURCES_DIR) + "/SD/" + name, &error);
}

void BM_DecodeWhole(benchmark::State& state) {
    rv::ImageDecoder::prepare();
    const rv::PixelBuffer file = fileOf(kImages[state.range(0)]);
    state.SetLabel(kImages[state.range(0)]);
    for (auto _ : state) {
        rv::Texture2D::Decoded d = rv::Texture2D::fromImage(rv::ImageDecoder::decode(file.data(), file.size()));
        benchmark::DoNotOptimize(d.pixels.data());
    }
}

void BM_DecodeInSlices(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    rv::ImageDecoder::prepare();
    const rv::PixelBuffer file = fileOf(kImages[state.range(0)]);
    state.SetLabel(kImages[state.range(0)]);
    double longest = 0;
    size_t slices = 0;
    for (auto _ : state) {
        rv::PixelBuffer copy = rv::PixelBuffer::allocate(file.size());
        std::copy(file.data(), file.data() + file.size(), copy.block());
        rv::SlicedImageDecode d(std::move(copy));
        slices = 0;
        for (bool done = false; !done;) {
            const Clock::time_point t0 = Clock::now();
            done = d.step(kSlicePixels);
            rv::Texture2D::Decoded out;
            if (done) out = rv::Texture2D::fromImage(d.finish());
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ++slices;
        }
    }
    state.counters["slices"] = double(slices);
    state.counters["longest_ms"] = longest;
}

}  // namespace

BENCHMARK(BM_DecodeWhole)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeInSlices)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
