#pragma once
// The output of headless and muted runs, and of machines without a sound device: mixes into
// memory, one engine frame (1/60 s) of samples per update, and keeps the last block so tests can
// check what would have been heard. Block sizes alternate (533, 533, 534 at 32 kHz) so that 60
// updates mix exactly one second and sound keeps time with the simulated clock. Main thread only.
#include <cstdint>
#include <vector>

#include "audio/OutputDevice.h"

namespace rvaudio {

class NullOutput : public OutputDevice {
public:
    explicit NullOutput(Mixer& mixer);  // the mixer must outlive this output

    FMOD_OUTPUTTYPE type() const override { return FMOD_OUTPUTTYPE_NOSOUND; }
    void pump() override;

    const std::vector<int16_t>& lastBlock() const { return _block; }

private:
    Mixer& _mixer;
    std::vector<int16_t> _block;
    uint64_t _updates = 0;
};

}  // namespace rvaudio
