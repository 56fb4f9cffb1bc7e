/*
 * Drives the mixer from the update call, sizing each block by a running count.
 */
#include "audio/NullOutput.h"

#include "audio/Mixer.h"

namespace rvaudio {

NullOutput::NullOutput(Mixer& mixer) : _mixer(mixer) {}

void NullOutput::pump() {
    const uint64_t rate = _mixer.sampleRate();
    // Differences of rounded-down totals lose no remainder: the third block is 1600 - 1066 = 534.
    const uint64_t frames = (_updates + 1) * rate / 60 - _updates * rate / 60;
    ++_updates;
    _block.resize(frames);
    _mixer.mix(_block.data(), int(frames));
}

}  // namespace rvaudio
