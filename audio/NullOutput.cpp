#include "audio/NullOutput.h"

#include "audio/Mixer.h"

namespace rvaudio {

NullOutput::NullOutput(Mixer& mixer) : _mixer(mixer), _block(mixer.sampleRate() / 60) {}

void NullOutput::pump() { _mixer.mix(_block.data(), int(_block.size())); }

}  // namespace rvaudio
