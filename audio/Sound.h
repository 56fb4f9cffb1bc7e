#pragma once
// The sound data of one event: mono 16-bit samples at their own rate. Shared (read-only) between
// the bank that loaded it and every voice playing it, so a voice never outlives its samples.
//
// A bank may carry a sound compressed (an Ogg Vorbis stream): it then arrives with `encoded` set
// and `samples` empty, and decodeSound() makes the playable copy, or a SoundStream decodes it as
// it plays (`stream` set, `samples` empty). Banks stay small on disk and in a download, and only
// the events that are played ever cost their decoded size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rvaudio {

class SoundStream;

struct Sound {
    uint32_t sampleRate = 32000;
    bool loop = false;  // plays from the start again at the end, with no gap
    std::vector<int16_t> samples;

    std::vector<uint8_t> encoded;  // an Ogg Vorbis stream, mono, at sampleRate; empty for PCM
    uint32_t encodedFrames = 0;    // the exact length the stream decodes to (also when streamed)

    // Playable while decoding: the mixer reads the samples from here.
    std::shared_ptr<SoundStream> stream;

    // The data is in the master bank's sample bank, not read yet: only the rate, the loop flag
    // and the length (encodedFrames) are known, and it plays nothing.
    bool deferred = false;
    bool isVorbis = false;  // with `deferred`: the data to come is an Ogg Vorbis stream

    bool isEncoded() const { return !encoded.empty(); }
    // Length in samples, whether decoded (or arrived) yet or not.
    uint32_t frames() const { return isEncoded() || stream || deferred ? encodedFrames : uint32_t(samples.size()); }
};

// The playable form of `sound`: itself when it holds samples, else a decoded copy. A stream that
// does not decode to exactly its stated length and rate gives null and an error text.
std::shared_ptr<const Sound> decodeSound(const std::shared_ptr<const Sound>& sound, std::string* error);

// The playable form of a compressed `sound` that decodes as the mixer reaches it.
std::shared_ptr<const Sound> streamSound(const std::shared_ptr<const Sound>& sound);

}  // namespace rvaudio
