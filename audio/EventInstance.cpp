/*
 * Moves an instance between stopped and playing, with _voice telling which: non-zero names its
 * voice in the mixer. start() and stop() keep the system's playing list in step with it. release()
 * only marks the instance; it joins _releasedIdle at once if stopped, otherwise when stop() ends
 * its voice.
 */
#include "audio/EventInstance.h"

#include "audio/EventDescription.h"
#include "audio/StudioSystem.h"

namespace FMOD::Studio {

FMOD_RESULT EventInstance::start() {
    if (_released) return FMOD_ERR_INVALID_HANDLE;
    rvaudio::Mixer* mixer = _system.mixer();
    if (!mixer) return FMOD_ERR_NOT_INITIALIZED;
    // Without this a restart would lose the old voice's id and leave it sounding.
    if (_voice != 0) mixer->stop(_voice);
    _voice = mixer->play(_description.sound(), _volume);
    if (_voice != 0) {
        _system.markPlaying(this);
    } else {
        _system.markStopped(this);  // every voice is a loop: this one stays virtual (silent)
    }
    return FMOD_OK;
}

FMOD_RESULT EventInstance::stop(FMOD_STUDIO_STOP_MODE) {
    if (_voice != 0) {
        if (rvaudio::Mixer* mixer = _system.mixer()) mixer->stop(_voice);
        _voice = 0;
        _system.markStopped(this);
        // Cannot queue twice: _voice is now 0, so another stop() does nothing, and start() refuses
        // a released instance.
        if (_released) _system._releasedIdle.push_back(this);
    }
    return FMOD_OK;
}

FMOD_RESULT EventInstance::release() {
    if (_released) return FMOD_ERR_INVALID_HANDLE;
    _released = true;
    if (_voice == 0) _system._releasedIdle.push_back(this);
    return FMOD_OK;
}

FMOD_RESULT EventInstance::setVolume(float volume) {
    if (!(volume >= 0.0f)) return FMOD_ERR_INVALID_PARAM;
    // Stored even when stopped, since start() hands it to the next voice.
    _volume = volume;
    if (_voice != 0)
        if (rvaudio::Mixer* mixer = _system.mixer()) mixer->setVolume(_voice, volume);
    return FMOD_OK;
}

FMOD_RESULT EventInstance::getVolume(float* volume) const {
    if (!volume) return FMOD_ERR_INVALID_PARAM;
    *volume = _volume;
    return FMOD_OK;
}

FMOD_RESULT EventInstance::getPlaybackState(FMOD_STUDIO_PLAYBACK_STATE* state) const {
    if (!state) return FMOD_ERR_INVALID_PARAM;
    *state = _voice != 0 ? FMOD_STUDIO_PLAYBACK_PLAYING : FMOD_STUDIO_PLAYBACK_STOPPED;
    return FMOD_OK;
}

FMOD_RESULT EventInstance::getTimelinePosition(int* milliseconds) const {
    if (!milliseconds) return FMOD_ERR_INVALID_PARAM;
    rvaudio::Mixer* mixer = _system.mixer();
    // A stopped instance reads 0; 16000 samples at 32000 Hz read as 500 ms.
    const double samples = (_voice != 0 && mixer) ? mixer->position(_voice) : 0.0;
    *milliseconds = int(samples * 1000.0 / _description.sound()->sampleRate);
    return FMOD_OK;
}

FMOD_RESULT EventInstance::getDescription(EventDescription** description) const {
    if (!description) return FMOD_ERR_INVALID_PARAM;
    *description = &_description;
    return FMOD_OK;
}

}  // namespace FMOD::Studio
