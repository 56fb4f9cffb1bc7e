#pragma once
// Where the mix goes. A device either pulls blocks from the mixer on its own thread (a sound
// card) or is pumped once per Studio::System::update() (the null output).
#include "audio/FmodTypes.h"

namespace rvaudio {

class Mixer;

class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    virtual FMOD_OUTPUTTYPE type() const = 0;
    // Called once per studio update; the null output mixes one frame's worth of sound here.
    virtual void pump() = 0;
};

}  // namespace rvaudio
