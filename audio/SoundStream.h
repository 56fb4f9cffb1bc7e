#pragma once
// A compressed sound decoded while it plays: the mixer asks for the samples its next block
// reaches and the stream decodes just that far, keeping everything decoded so far, so a loop's
// second pass and every later instance read memory. A long music loop then never costs its whole
// decode (tens of milliseconds) at the moment its event starts, nor ever when no block reaches it.
//
// Not locked: one mixer drives a stream, under its own lock. failed() and error() may be read
// from any thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"

namespace rvaudio {

class SoundStream {
public:
    // `encoded` holds the Ogg Vorbis stream (isEncoded()); the stream keeps it alive until the
    // whole sound is decoded.
    explicit SoundStream(std::shared_ptr<const Sound> encoded);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // The length the bank states: what the stream must decode to, and how long it plays.
    uint32_t frames() const { return _frames; }
    // Decodes until at least `count` samples (at most frames()) are ready, or the stream fails.
    // Reaching frames() also checks that the stream ends there. Returns the samples ready.
    size_t decodeTo(size_t count);
    size_t ready() const { return _samples.size(); }
    const int16_t* data() const { return _samples.data(); }
    // The whole decoded sound, once ready() == frames() and nothing failed.
    std::vector<int16_t> takeSamples() { return std::move(_samples); }

    // A stream that turned out not to match its bank entry stops decoding; what it had not
    // decoded plays as silence, so its events keep their stated length.
    bool failed() const { return _failed.load(std::memory_order_acquire); }
    std::string error() const { return failed() ? _error : std::string(); }

private:
    struct Decoder;
    bool open();
    void finish();
    void fail(const char* why);
    void append(const int16_t* chunk, size_t n);

    std::shared_ptr<const Sound> _encoded;  // released with the decoder
    const uint32_t _frames;
    const bool _loop;
    std::unique_ptr<Decoder> _decoder;  // open while decoding; freed once the end is checked
    std::vector<int16_t> _samples;
    bool _finished = false;
    std::string _error;
    std::atomic<bool> _failed{false};
};

}  // namespace rvaudio
