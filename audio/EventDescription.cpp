#include "audio/EventDescription.h"

#include "audio/StudioSystem.h"

namespace FMOD::Studio {

FMOD_RESULT EventDescription::getID(FMOD_GUID* id) const {
    if (!id) return FMOD_ERR_INVALID_PARAM;
    *id = _id;
    return FMOD_OK;
}

FMOD_RESULT EventDescription::getPath(char* path, int size, int* retrieved) const {
    return _system.lookupPath(&_id, path, size, retrieved);
}

FMOD_RESULT EventDescription::getLength(int* milliseconds) const {
    if (!milliseconds) return FMOD_ERR_INVALID_PARAM;
    *milliseconds = int(uint64_t(_sound->samples.size()) * 1000 / _sound->sampleRate);
    return FMOD_OK;
}

FMOD_RESULT EventDescription::isOneshot(bool* oneshot) const {
    if (!oneshot) return FMOD_ERR_INVALID_PARAM;
    *oneshot = !_sound->loop;
    return FMOD_OK;
}

FMOD_RESULT EventDescription::createInstance(EventInstance** instance) {
    if (!instance) return FMOD_ERR_INVALID_PARAM;
    *instance = _system.newInstance(*this);
    return FMOD_OK;
}

}  // namespace FMOD::Studio
