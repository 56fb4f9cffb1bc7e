#include "audio/SoundStream.h"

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
constexpr size_t kRamp = 32;  // 1 ms at the mixer's 32 kHz

}  // namespace

struct SoundStream::Decoder {
    MemoryReader reader;
    OggVorbis_File file;
    bool opened = false;
    ~Decoder() {
        if (opened) ov_clear(&file);
    }
};

SoundStream::SoundStream(std::shared_ptr<const Sound> encoded)
    : _encoded(std::move(encoded)), _frames(_encoded->encodedFrames), _loop(_encoded->loop) {}

SoundStream::~SoundStream() = default;

void SoundStream::finish() {
    _decoder.reset();
    _encoded.reset();
    _finished = true;
}

void SoundStream::fail(const char* why) {
    finish();
    _error = why;
    _failed.store(true, std::memory_order_release);
}

bool SoundStream::open() {
    _decoder = std::make_unique<Decoder>();
    _decoder->reader = MemoryReader{_encoded->encoded.data(), _encoded->encoded.size()};
    const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
    if (ov_open_callbacks(&_decoder->reader, &_decoder->file, nullptr, 0, callbacks) != 0) {
        fail("not an Ogg Vorbis stream");
        return false;
    }
    _decoder->opened = true;
    const vorbis_info* info = ov_info(&_decoder->file, -1);
    if (!info || info->channels != 1) {
        fail("the stream is not mono");
        return false;
    }
    if (uint32_t(info->rate) != _encoded->sampleRate) {
        fail("the stream's rate differs from the bank's");
        return false;
    }
    // The buffer grows with what the stream really yields, capped by the stated length, so a
    // damaged stream never makes the game reserve memory it will not fill.
    _samples.reserve(std::min<size_t>(frames(), _encoded->encoded.size() * 16));
    return true;
}

void SoundStream::append(const int16_t* chunk, size_t n) {
    const size_t at = _samples.size();
    _samples.insert(_samples.end(), chunk, chunk + n);
    if (_loop) return;
    const size_t total = frames();
    const size_t ramp = std::min(kRamp, total / 2);
    for (size_t i = at; i < at + n; ++i) {
        const size_t fromEdge = i < ramp ? i : total - 1 - i;
        if (fromEdge < ramp) _samples[i] = int16_t(float(_samples[i]) * (float(fromEdge) / float(ramp)));
    }
}

size_t SoundStream::decodeTo(size_t count) {
    if (_finished) return _samples.size();
    if (!_decoder && !open()) return _samples.size();
    const size_t want = frames();
    count = std::min(count, want);
    int16_t chunk[4096];
    while (_samples.size() < count || _samples.size() == want) {
        int section = 0;
        const long got = ov_read(&_decoder->file, reinterpret_cast<char*>(chunk), int(sizeof chunk), 0, 2, 1, &section);
        if (got < 0) {
            fail("the stream is damaged");
            break;
        }
        if (got == 0) {
            if (_samples.size() != want) {
                fail("the stream is shorter than the bank says");
            } else {
                finish();
            }
            break;
        }
        const size_t n = size_t(got) / 2;
        if (_samples.size() + n > want) {
            fail("the stream is longer than the bank says");
            break;
        }
        append(chunk, n);
    }
    return _samples.size();
}

}  // namespace rvaudio
