// Would compressed textures (S3TC / DXT) shrink the menu's resident size on this GL, and at what
// cost? One program, one question per mode, each run in its own process so the resident figures
// of one path do not carry into another:
//   texture_study caps
//   texture_study rss     PATH ART_FOLDER        (PATH: rgba8 | dxt-ours | dxt-mesa)
//   texture_study draw    PATH ART_FOLDER [SECONDS]
//   texture_study quality ART_FOLDER OUT_FOLDER
// bench/dxt/run_study.py alternates the paths and gives medians; README.md holds the figures.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Caps.h"
#include "DeviceTexture.h"
#include "Quality.h"
#include "Session.h"

using namespace texbench;

namespace {

constexpr int kW = 768, kH = 1024;

// Decodes and uploads the menu's images one at a time, each freed once on the device, as the
// game's one-copy loading does.
std::map<std::string, SDL_Texture*> uploadMenu(Session& s, const std::string& folder, Path path, double* encode,
                                                double* uploadTime, size_t* deviceBytes) {
    std::map<std::string, SDL_Texture*> textures;
    for (const std::string& name : menuImages()) {
        Image image = loadImage(folder + "/" + name);
        if (image.w == 0) continue;
        const Uploaded u = upload(s.renderer, s.gl, image, path);
        textures[name] = u.texture;
        *encode += u.encodeSeconds;
        *uploadTime += u.uploadSeconds;
        *deviceBytes += u.deviceBytes;
    }
    return textures;
}

int runRss(Path path, const std::string& folder) {
    Session s;
    if (!s.open(kW, kH)) return 1;
    SDL_RenderClear(s.renderer);
    SDL_RenderPresent(s.renderer);
    const double base = residentMiB();
    double enc = 0, up = 0;
    size_t bytes = 0;
    auto textures = uploadMenu(s, folder, path, &enc, &up, &bytes);
    const double uploaded = residentMiB();
    const auto quads = menuQuads(folder);
    for (int i = 0; i < 60; ++i) {
        SDL_RenderClear(s.renderer);
        s.draw(quads, textures);
        SDL_RenderPresent(s.renderer);
    }
    const double drawn = residentMiB();
    std::printf("rss %s: before upload %.1f MiB, after upload %.1f, after 60 frames %.1f, peak %.1f; "
                "device bytes %.1f MiB\n",
                pathName(path), base, uploaded, drawn, peakResidentMiB(), bytes / 1048576.0);
    for (auto& [name, t] : textures) SDL_DestroyTexture(t);
    return 0;
}

int runDraw(Path path, const std::string& folder, double seconds) {
    Session s;
    if (!s.open(kW, kH)) return 1;
    double enc = 0, up = 0;
    size_t bytes = 0;
    auto textures = uploadMenu(s, folder, path, &enc, &up, &bytes);
    const auto quads = menuQuads(folder);
    // Frame cost: the layers drawn and finished, not shown.
    std::vector<double> wall;
    const int frames = 120;
    double cpu0 = 0;
    for (int i = -20; i < frames; ++i) {
        if (i == 0) cpu0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        SDL_RenderClear(s.renderer);
        s.draw(quads, textures);
        SDL_RenderFlush(s.renderer);
        s.gl.finish();
        if (i >= 0) wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpuPerFrame = (processCpuSeconds() - cpu0) / frames;
    std::sort(wall.begin(), wall.end());
    // A window at 60 frames a second, presented.
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    int shown = 0;
    for (;; ++shown) {
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(shown / 60.0));
        if (due - start > std::chrono::duration<double>(seconds)) break;
        std::this_thread::sleep_until(due);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_RenderClear(s.renderer);
        s.draw(quads, textures);
        SDL_RenderPresent(s.renderer);
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("draw %s: %zu quads, frame to glFinish median %.2f ms (p10 %.2f, p90 %.2f), process CPU %.2f ms a "
                "frame; at 60 fps for %.1f s (%d frames) %.2f cores\n",
                pathName(path), quads.size(), wall[wall.size() / 2] * 1e3, wall[wall.size() / 10] * 1e3,
                wall[wall.size() * 9 / 10] * 1e3, cpuPerFrame * 1e3, elapsed, shown,
                (processCpuSeconds() - cpuStart) / elapsed);
    for (auto& [name, t] : textures) SDL_DestroyTexture(t);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // As the game: large buffers go straight back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    const std::string mode = argc > 1 ? argv[1] : "";
    Path path{};
    if (mode == "caps") return runCaps();
    if (mode == "rss" && argc == 4 && parsePath(argv[2], &path)) return runRss(path, argv[3]);
    if (mode == "draw" && (argc == 4 || argc == 5) && parsePath(argv[2], &path))
        return runDraw(path, argv[3], argc == 5 ? std::atof(argv[4]) : 3.0);
    if (mode == "quality" && argc == 4) return runQuality(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: texture_study caps | rss PATH ART | draw PATH ART [SECONDS] | quality ART OUT\n"
                 "       PATH: rgba8 | dxt-ours | dxt-mesa\n");
    return 2;
}
