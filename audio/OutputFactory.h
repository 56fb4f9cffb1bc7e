#pragma once
// Where the mix goes, chosen in one place. NOSOUND is the null output; SDL is the sound card, or
// the null output when the card cannot be opened; AUTODETECT is the card unless the process is
// set up to stay silent (SDL's "dummy" audio driver, or the offscreen or dummy video driver of a
// headless run), and the null output otherwise or when the card cannot be opened.
#include <memory>

#include "audio/FmodTypes.h"

namespace rvaudio {

class Mixer;
class OutputDevice;

class OutputFactory {
public:
    // Never null. The mixer must outlive the device.
    static std::unique_ptr<OutputDevice> open(FMOD_OUTPUTTYPE requested, Mixer& mixer);
};

}  // namespace rvaudio
