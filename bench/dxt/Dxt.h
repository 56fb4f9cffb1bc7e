// A small S3TC (DXT1 / DXT5) block encoder and decoder, enough to measure what the menu's art
// would look like and weigh as compressed textures. Images are RGBA8, straight alpha, rows top to
// bottom; any size (edge blocks repeat the last row and column).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dxt {

enum class Format { DXT1, DXT5 };

// Bytes of the blocks for a w x h image: 8 (DXT1) or 16 (DXT5) per 4 x 4 block.
size_t compressedSize(Format f, int w, int h);

// Encodes rgba (w * h * 4 bytes) into blocks, rows of blocks top to bottom, as
// glCompressedTexImage2D takes them. Colour endpoints are fitted to the pixels weighted by their
// alpha, so what never shows costs no precision. DXT1 is written in its four-colour mode (opaque).
std::vector<uint8_t> encode(Format f, const uint8_t* rgba, int w, int h);

// Decodes blocks back to w * h RGBA8, as the GL samples them (565 endpoints widened by bit
// replication, thirds and sevenths rounded).
std::vector<uint8_t> decode(Format f, const uint8_t* blocks, size_t size, int w, int h);

// True when every pixel has alpha 255, so DXT1 loses nothing to transparency.
bool isOpaque(const uint8_t* rgba, int w, int h);

}  // namespace dxt
