/*
 * Passes pause and gain straight to the mixer and keeps no copy, so the getters report what the
 * mixer holds.
 */
#include "audio/ChannelControl.h"

#include "audio/Mixer.h"

namespace FMOD {

FMOD_RESULT ChannelControl::setPaused(bool paused) {
    _mixer.setPaused(paused);
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::getPaused(bool* paused) const {
    if (!paused) return FMOD_ERR_INVALID_PARAM;
    *paused = _mixer.isPaused();
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::setVolume(float volume) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(volume >= 0.0f)) return FMOD_ERR_INVALID_PARAM;
    _mixer.setMasterVolume(volume);
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::getVolume(float* volume) const {
    if (!volume) return FMOD_ERR_INVALID_PARAM;
    *volume = _mixer.masterVolume();
    return FMOD_OK;
}

}  // namespace FMOD
