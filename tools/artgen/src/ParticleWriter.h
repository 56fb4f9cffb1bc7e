#pragma once
// The particle-designer property lists: each effect's emitter settings, with its texture both
// named (a PNG beside it in SD/) and embedded (gzip + base64 of the same PNG), so a loader that
// prefers either finds it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"

namespace artgen {

class ParticleWriter {
  public:
    // Every effect name this writer knows ("Tile_Poof.plist", ...).
    static std::vector<std::string> names();
    // The texture file an effect uses ("particle_dust.png", ...); empty for unknown names.
    static std::string textureOf(const std::string& effect);
    // The plist text for `effect` with `png` (the texture's PNG bytes) embedded; nullopt if unknown.
    static std::optional<std::string> write(const std::string& effect, const std::string& png);
};

// PNG bytes of an image, and gzip + base64 helpers used for embedding.
std::string pngBytes(const Image& image);
std::string gzipBytes(const std::string& data);
std::string base64(const std::string& data);

}  // namespace artgen
