#pragma once
// Pause and volume of a part of the mix. Reached only through the low-level system, which owns
// it; the pointer stays valid until the studio system is released.
#include "audio/FmodTypes.h"

namespace rvaudio {
class Mixer;
}

namespace FMOD {

class ChannelControl {
public:
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused) const;
    FMOD_RESULT setVolume(float volume);  // linear gain, 0 silent, 1 unchanged
    FMOD_RESULT getVolume(float* volume) const;

protected:
    explicit ChannelControl(rvaudio::Mixer& mixer) : _mixer(mixer) {}
    ~ChannelControl() = default;

    rvaudio::Mixer& _mixer;
};

}  // namespace FMOD
