#pragma once
// Compresses a rendered event for the bank: mono 16-bit samples in, an Ogg Vorbis stream out.
// Same samples, same bytes (the stream's serial number is given, not drawn), so the banks stay
// reproducible.
#include <cstdint>
#include <vector>

namespace soundgen {

// `quality` on libvorbis's scale, -0.1 to 1.0. Empty on an encoder failure.
std::vector<uint8_t> encodeVorbis(const std::vector<int16_t>& samples, uint32_t sampleRate, float quality,
                                  int serial);

}  // namespace soundgen
