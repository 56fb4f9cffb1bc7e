// Putting an image on the SDL renderer's GL device three ways, all starting from an ordinary
// SDL_CreateTexture (so SDL draws, blends and destroys it as any other texture):
//   RGBA8 - SDL_UpdateTexture, as the game does today;
//   OURS  - our DXT1 / DXT5 blocks handed to glCompressedTexImage2D on SDL's GL name;
//   MESA  - the RGBA8 pixels handed to glTexImage2D with a DXT internal format: the driver
//           compresses them on the calling thread.
// DXT1 is used for an opaque image, DXT5 otherwise.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "Gl.h"
#include "Image.h"

namespace texbench {

enum class Path { RGBA8, OURS, MESA };

const char* pathName(Path p);
bool parsePath(const char* text, Path* out);

struct Uploaded {
    SDL_Texture* texture = nullptr;  // owned by the caller (SDL_DestroyTexture)
    bool dxt1 = false;
    size_t deviceBytes = 0;          // what the driver reports it stores for level 0
    double encodeSeconds = 0;        // our encoder (OURS)
    double uploadSeconds = 0;        // the GL call up to glFinish
};

// nullptr texture (with a line on stderr) when SDL or the GL refuses.
Uploaded upload(SDL_Renderer* r, const Gl& gl, const Image& image, Path path, SDL_TextureAccess access = SDL_TEXTUREACCESS_STATIC);

// The internal format and stored size of the texture's level 0, read on SDL's GL name.
struct LevelInfo {
    GLint internalFormat = 0, compressed = 0, compressedBytes = 0;
};
LevelInfo levelInfo(const Gl& gl, SDL_Texture* t);

// The stored blocks of a compressed texture's level 0 (empty when it is not compressed).
std::vector<uint8_t> readBlocks(const Gl& gl, SDL_Texture* t);

}  // namespace texbench
