#pragma once
// The low-level system: the mixer, the output device and the master channel group. Made and
// owned by Studio::System (reach it with getLowLevelSystem); valid until the studio system is
// released. Main thread only.
#include <cstdint>
#include <memory>

#include "audio/FmodTypes.h"

namespace rvaudio {
class Mixer;
class OutputDevice;
}

namespace FMOD {

class ChannelGroup;
namespace Studio {
class System;
}

class System {
public:
    ~System();  // by the studio system that made it

    // The output rate of the mix; bank sounds at other rates are resampled.
    static constexpr int kMixRate = 32000;

    // Before Studio::System::initialize only: AUTODETECT (the default), SDL or NOSOUND; what each
    // opens is rvaudio::OutputFactory's choice (the null output when no device opens).
    FMOD_RESULT setOutput(FMOD_OUTPUTTYPE output);
    // Before initialize: what was asked for; after: what is actually in use.
    FMOD_RESULT getOutput(FMOD_OUTPUTTYPE* output) const;
    FMOD_RESULT getMasterChannelGroup(ChannelGroup** group);
    FMOD_RESULT getSoftwareFormat(int* sampleRate) const;

    // Our own, for tests and tools: the last mixed block's peak and RMS (0..1), the number of
    // output samples mixed so far (paused blocks excluded) and the voices now playing.
    FMOD_RESULT getOutputLevel(float* peak, float* rms) const;
    FMOD_RESULT getMixedSamples(uint64_t* samples) const;
    FMOD_RESULT getPlayingVoices(int* voices) const;

private:
    friend class Studio::System;
    System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    FMOD_RESULT init(int maxChannels);
    bool isInitialized() const { return _mixer != nullptr; }
    void pump();
    rvaudio::Mixer& mixer() { return *_mixer; }

    FMOD_OUTPUTTYPE _output = FMOD_OUTPUTTYPE_AUTODETECT;
    std::unique_ptr<rvaudio::Mixer> _mixer;
    std::unique_ptr<ChannelGroup> _master;
    std::unique_ptr<rvaudio::OutputDevice> _device;  // closed before the mixer goes
};

}  // namespace FMOD
