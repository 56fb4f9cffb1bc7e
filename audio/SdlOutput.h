#pragma once
// The sound card through SDL2's audio device, pulling blocks from the mixer on SDL's audio
// thread. open() returns null (and logs one line) when no device opens, so the caller can fall
// back to the null output.
#include <cstdint>
#include <memory>

#include "audio/OutputDevice.h"

namespace rvaudio {

class SdlOutput : public OutputDevice {
public:
    // The mixer must outlive the output; the device is closed (and its thread joined) by the
    // destructor.
    static std::unique_ptr<SdlOutput> open(Mixer& mixer);
    ~SdlOutput() override;

    FMOD_OUTPUTTYPE type() const override { return FMOD_OUTPUTTYPE_SDL; }
    void pump() override {}

private:
    SdlOutput(Mixer& mixer, uint32_t device) : _mixer(mixer), _device(device) {}
    static void callback(void* self, uint8_t* stream, int bytes);

    Mixer& _mixer;
    uint32_t _device;
};

}  // namespace rvaudio
