// A window, SDL's "opengl" renderer and its GL entry points, opened as the game opens them, plus
// the process figures the bench reports.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "Gl.h"
#include "MenuScene.h"

namespace texbench {

struct Session {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Gl gl;

    // False with a line on stderr when no window, renderer or GL entry point can be had.
    bool open(int w, int h);
    ~Session();

    // Draws the quads (alpha blended, linear filtering) with the textures named by image.
    void draw(const std::vector<Quad>& quads, const std::map<std::string, SDL_Texture*>& textures);
};

// VmRSS and VmHWM of this process, MiB.
double residentMiB();
double peakResidentMiB();
// User + system CPU of the whole process (all threads, the GL driver's included), seconds.
double processCpuSeconds();

}  // namespace texbench
