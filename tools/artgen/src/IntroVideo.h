#pragma once
// The intro: a few seconds of animated title, drawn frame by frame with cairo and encoded by the
// ffmpeg command-line tool (H.264, single-threaded, bit-exact flags so a rebuild gives the same
// file). Portrait 384 x 512 at 30 frames per second.
#include <string>

namespace artgen {

class IntroVideo {
  public:
    static constexpr int kWidth = 384, kHeight = 512, kFps = 30, kFrames = 105;
    // Returns false with `error` when ffmpeg cannot be run or fails.
    static bool encode(const std::string& ffmpeg, const std::string& outPath, std::string& error);
};

}  // namespace artgen
