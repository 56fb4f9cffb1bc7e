/*
 * Builds and tears down the sound chain. init() makes the mixer first, then the master group and
 * the output device, which both work on that mixer; pump() then passes each update on to the
 * device. The level, sample and voice queries read the mixer and return FMOD_ERR_NOT_INITIALIZED
 * until init() has made it.
 */
#include "audio/LowLevelSystem.h"

#include "audio/ChannelGroup.h"
#include "audio/Mixer.h"
#include "audio/OutputDevice.h"
#include "audio/OutputFactory.h"

namespace FMOD {

System::System() = default;

System::~System() {
    _device.reset();  // stops the device thread before the mixer it reads goes away
    _master.reset();
    _mixer.reset();
}

// Stores the choice and opens nothing; init() hands it to the factory, so a change after that
// would have no effect and is refused.
FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output) {
    if (isInitialized()) return FMOD_ERR_INITIALIZED;
    if (output != FMOD_OUTPUTTYPE_AUTODETECT && output != FMOD_OUTPUTTYPE_NOSOUND && output != FMOD_OUTPUTTYPE_SDL)
        return FMOD_ERR_INVALID_PARAM;
    _output = output;
    return FMOD_OK;
}

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output) const {
    if (!output) return FMOD_ERR_INVALID_PARAM;
    *output = _device ? _device->type() : _output;
    return FMOD_OK;
}

FMOD_RESULT System::init(int maxChannels) {
    if (isInitialized()) return FMOD_ERR_INITIALIZED;
    if (maxChannels <= 0) return FMOD_ERR_INVALID_PARAM;
    // isInitialized() tests this pointer, so from here on setOutput() and a second init() are
    // refused. The group and the device take a reference to the mixer, so it has to exist before
    // them.
    _mixer = std::make_unique<rvaudio::Mixer>(uint32_t(kMixRate), maxChannels);
    _master = std::make_unique<ChannelGroup>(*_mixer);
    _device = rvaudio::OutputFactory::open(_output, *_mixer);
    // Asking for the device explicitly and not getting it is worth telling the caller; the
    // null output still works, so sound calls go on succeeding.
    return (_output == FMOD_OUTPUTTYPE_SDL && _device->type() != FMOD_OUTPUTTYPE_SDL) ? FMOD_ERR_OUTPUT_INIT : FMOD_OK;
}

void System::pump() {
    if (_device) _device->pump();
}

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group) {
    if (!group) return FMOD_ERR_INVALID_PARAM;
    *group = _master.get();
    return _master ? FMOD_OK : FMOD_ERR_NOT_INITIALIZED;
}

FMOD_RESULT System::getSoftwareFormat(int* sampleRate) const {
    if (!sampleRate) return FMOD_ERR_INVALID_PARAM;
    *sampleRate = kMixRate;
    return FMOD_OK;
}

FMOD_RESULT System::getOutputLevel(float* peak, float* rms) const {
    if (!_mixer) return FMOD_ERR_NOT_INITIALIZED;
    const rvaudio::Mixer::Level level = _mixer->lastLevel();
    // Either pointer may be null, so a caller can ask for just one of the two values.
    if (peak) *peak = level.peak;
    if (rms) *rms = level.rms;
    return FMOD_OK;
}

FMOD_RESULT System::getMixedSamples(uint64_t* samples) const {
    if (!samples) return FMOD_ERR_INVALID_PARAM;
    if (!_mixer) return FMOD_ERR_NOT_INITIALIZED;
    *samples = _mixer->framesMixed();
    return FMOD_OK;
}

FMOD_RESULT System::getPlayingVoices(int* voices) const {
    if (!voices) return FMOD_ERR_INVALID_PARAM;
    if (!_mixer) return FMOD_ERR_NOT_INITIALIZED;
    *voices = _mixer->voiceCount();
    return FMOD_OK;
}

}  // namespace FMOD
