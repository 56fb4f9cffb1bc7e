#pragma once
// Decodes the video stream of a file (MP4 and whatever else FFmpeg reads) frame by frame into RGBA
// pixels, on demand: the caller says how far the clock has come, the decoder catches up. No
// threads, no audio; the clock is the caller's (the engine clock), so headless runs decode the same.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rv {

class VideoDecoder {
public:
    // Null (and one log line) when the file cannot be opened or has no decodable video stream.
    static std::unique_ptr<VideoDecoder> open(const std::string& path);
    ~VideoDecoder();

    int getWidth() const;
    int getHeight() const;
    // Seconds, from the container (0 when unknown).
    double getDuration() const;

    // Decodes every frame whose presentation time is <= `seconds`; true when the current picture
    // changed. After the last frame isFinished() holds.
    bool advanceTo(double seconds);
    bool isFinished() const;
    // The current picture, RGBA8 rows top to bottom (empty before the first frame).
    const std::vector<uint8_t>& getPixels() const;
    // Presentation time of the current picture, seconds.
    double getFrameTime() const;

private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace rv
