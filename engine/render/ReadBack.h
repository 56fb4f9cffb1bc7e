#pragma once
// Reading back what the output holds: the pixels in memory, and a PNG of them (screenshots).
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace rv::ReadBack {

// The output's pixels, RGBA8 rows top to bottom, and its size; empty (and one log line) on failure.
std::vector<uint8_t> pixels(SDL_Renderer* renderer, int* width, int* height);
// Writes RGBA8 rows top to bottom as an opaque PNG (a frame is opaque: a stray alpha left by
// blending must not make the file see-through). False (and one log line) on failure.
bool writePng(std::vector<uint8_t> rgba, int width, int height, const std::string& path);

}  // namespace rv::ReadBack
