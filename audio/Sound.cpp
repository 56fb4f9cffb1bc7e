/*
 * Builds the two playable forms of a compressed sound, a full decode or a stream, as new objects
 * that leave the shared source unchanged.
 */
#include "audio/Sound.h"

#include "audio/SoundStream.h"

namespace rvaudio {

std::shared_ptr<const Sound> decodeSound(const std::shared_ptr<const Sound>& sound, std::string* error) {
    auto fail = [error](const std::string& why) -> std::shared_ptr<const Sound> {
        if (error) *error = why;
        return nullptr;
    };
    if (!sound) return fail("no sound");
    // Tested before isEncoded(): a deferred sound has no bytes yet and would pass as already
    // playable.
    if (sound->deferred) return fail("its data is in the sample bank, which has not been read");
    if (!sound->isEncoded()) return sound;
    SoundStream stream(sound);
    // Asking for the full length makes decodeTo() read on to the stream's end, so an overlong
    // stream fails too.
    stream.decodeTo(sound->encodedFrames);
    if (stream.failed()) return fail(stream.error());
    auto out = std::make_shared<Sound>();
    out->sampleRate = sound->sampleRate;
    out->loop = sound->loop;
    out->samples = stream.takeSamples();
    return out;
}

std::shared_ptr<const Sound> streamSound(const std::shared_ptr<const Sound>& sound) {
    auto out = std::make_shared<Sound>();
    out->sampleRate = sound->sampleRate;
    out->loop = sound->loop;
    // frames() reports this length while `encoded` stays empty, as Mixer::play() requires.
    out->encodedFrames = sound->encodedFrames;
    out->stream = std::make_shared<SoundStream>(sound);
    return out;
}

}  // namespace rvaudio
