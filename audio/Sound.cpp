#include "audio/Sound.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace rvaudio {
namespace {

// vorbisfile reads through callbacks; this one serves a byte range in memory.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

size_t readBytes(void* out, size_t size, size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const size_t n = std::min(count, (r->size - r->at) / size);
    std::memcpy(out, r->data + r->at, n * size);
    r->at += n * size;
    return n;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(r->at) : ogg_int64_t(r->size);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(r->size)) return -1;
    r->at = size_t(to);
    return 0;
}

long tellBytes(void* source) { return long(static_cast<MemoryReader*>(source)->at); }

// The codec smears a little energy into a one-shot's first and last milliseconds, where the
// sound was written silent; a 1 ms ramp takes it out again, so no effect starts or ends with a
// click. Loops are left whole: their last sample leads into their first.
void fadeEnds(std::vector<int16_t>& samples) {
    constexpr size_t kRamp = 32;  // 1 ms at the mixer's 32 kHz
    const size_t n = std::min(kRamp, samples.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        const float gain = float(i) / float(n);
        samples[i] = int16_t(float(samples[i]) * gain);
        samples[samples.size() - 1 - i] = int16_t(float(samples[samples.size() - 1 - i]) * gain);
    }
}

}  // namespace

std::shared_ptr<const Sound> decodeSound(const std::shared_ptr<const Sound>& sound, std::string* error) {
    auto fail = [error](const char* why) -> std::shared_ptr<const Sound> {
        if (error) *error = why;
        return nullptr;
    };
    if (!sound) return fail("no sound");
    if (!sound->isEncoded()) return sound;

    MemoryReader reader{sound->encoded.data(), sound->encoded.size()};
    const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return fail("not an Ogg Vorbis stream");
    // One clean-up for every way out below.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels != 1) return fail("the stream is not mono");
    if (uint32_t(info->rate) != sound->sampleRate) return fail("the stream's rate differs from the bank's");

    auto out = std::make_shared<Sound>();
    out->sampleRate = sound->sampleRate;
    out->loop = sound->loop;
    // The buffer grows with what the stream really yields, capped by the stated length, so a
    // damaged stream never makes the game reserve memory it will not fill.
    std::vector<int16_t>& samples = out->samples;
    const size_t want = sound->encodedFrames;
    samples.reserve(std::min<size_t>(want, sound->encoded.size() * 16));
    int16_t chunk[4096];
    for (;;) {
        int section = 0;
        const long got = ov_read(&file, reinterpret_cast<char*>(chunk), int(sizeof chunk), 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) return fail("the stream is damaged");
        const size_t n = size_t(got) / 2;
        if (samples.size() + n > want) return fail("the stream is longer than the bank says");
        samples.insert(samples.end(), chunk, chunk + n);
    }
    if (samples.size() != want) return fail("the stream is shorter than the bank says");
    if (!out->loop) fadeEnds(samples);
    return out;
}

}  // namespace rvaudio
