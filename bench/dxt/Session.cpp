/*
 * Opens a window with SDL's opengl renderer, draws textured quads through it, and reads memory and
 * CPU figures of the process. A successful open must come before draw, while the figure functions
 * need no Session.
 */
#include "Session.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace texbench {

bool Session::open(int w, int h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "texture_study: SDL video: %s\n", SDL_GetError());
        return false;
    }
    // Hints go first: SDL reads the driver when it creates the renderer and the scale quality when
    // it creates a texture.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window = SDL_CreateWindow("texture_study", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_OPENGL);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    // The driver hint is only a preference, so the renderer's name is checked too.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
        std::fprintf(stderr, "texture_study: no opengl renderer: %s\n", SDL_GetError());
        return false;
    }
    return gl.load();
}

// Destroying the renderer frees its textures, so callers destroy theirs while the Session still
// lives.
Session::~Session() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

void Session::draw(const std::vector<Quad>& quads, const std::map<std::string, SDL_Texture*>& textures) {
    for (const Quad& q : quads) {
        auto it = textures.find(q.image);
        if (it == textures.end() || !it->second) continue;
        int tw = 0, th = 0;
        SDL_QueryTexture(it->second, nullptr, nullptr, &tw, &th);
        // Pixels become 0..1 coordinates: sx 128 in a 512 wide texture gives u0 0.25.
        const float u0 = q.sx / tw, v0 = q.sy / th, u1 = (q.sx + q.sw) / tw, v1 = (q.sy + q.sh) / th;
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex v[4] = {{{q.dx, q.dy}, white, {u0, v0}},
                                 {{q.dx + q.dw, q.dy}, white, {u1, v0}},
                                 {{q.dx + q.dw, q.dy + q.dh}, white, {u1, v1}},
                                 {{q.dx, q.dy + q.dh}, white, {u0, v1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, it->second, v, 4, idx, 6);
    }
}

// The kernel gives these values in kB, so 51200 returns 50. A missing key or unreadable file
// returns 0.
static double statusMiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0) return std::atof(line.c_str() + n) / 1024.0;
    return 0;
}

double residentMiB() { return statusMiB("VmRSS:"); }
double peakResidentMiB() { return statusMiB("VmHWM:"); }

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace texbench
