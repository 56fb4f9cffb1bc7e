#pragma once
// WebP encodings of straight RGBA pixels, as the game ships its pictures. Deterministic: one
// thread, fixed settings, so two runs write the same bytes.
#include <string>
#include <vector>

namespace artgen {

// Every pixel kept exactly, transparent ones included (their colour is what filtering reads at
// an edge). Empty on failure.
std::string encodeWebpLossless(const std::vector<unsigned char>& rgba, int width, int height);

// Lossy colour at `quality` (0-100) with the alpha channel kept exactly; the colour under fully
// transparent pixels is free for the encoder to choose. Empty on failure.
std::string encodeWebpLossy(const std::vector<unsigned char>& rgba, int width, int height, float quality);

// Straight RGBA of a WebP file; empty on failure (tests and the quality checks).
std::vector<unsigned char> decodeWebp(const std::string& bytes, int* width, int* height);

}  // namespace artgen
