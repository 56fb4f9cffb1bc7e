/*
 * Answers queries about one event and makes its sound playable before an instance is created.
 * createInstance() runs loadSampleData(), which fetches a deferred sound, then streams or decodes
 * a compressed one, or swaps in an empty sound on failure. These steps replace _sound whole,
 * because playing voices may share the old object.
 */
#include "audio/EventDescription.h"

#include "audio/Bank.h"

#include "audio/SoundStream.h"
#include "audio/StudioSystem.h"
#include "engine/base/Log.h"

namespace FMOD::Studio {

FMOD_RESULT EventDescription::getID(FMOD_GUID* id) const {
    if (!id) return FMOD_ERR_INVALID_PARAM;
    *id = _id;
    return FMOD_OK;
}

FMOD_RESULT EventDescription::getPath(char* path, int size, int* retrieved) const {
    return _system.lookupPath(&_id, path, size, retrieved);
}

// Multiplies in 64 bits, as frames * 1000 passes 32 bits after about 134 s at 32 kHz; 48000 frames
// at that rate give 1500 ms.
FMOD_RESULT EventDescription::getLength(int* milliseconds) const {
    if (!milliseconds) return FMOD_ERR_INVALID_PARAM;
    *milliseconds = int(uint64_t(_sound->frames()) * 1000 / _sound->sampleRate);
    return FMOD_OK;
}

FMOD_RESULT EventDescription::isOneshot(bool* oneshot) const {
    if (!oneshot) return FMOD_ERR_INVALID_PARAM;
    *oneshot = !_sound->loop;
    return FMOD_OK;
}

FMOD_RESULT EventDescription::loadSampleData() {
    if (_sound->deferred) {
        _system.loadSampleBank(*_bank);
        // Still deferred after the read: _sound stays as it is, so the next call asks the system
        // again.
        if (_sound->deferred) {
            if (!_saidNotArrived) {
                char path[256] = "";
                getPath(path, int(sizeof path), nullptr);
                rv::logE("rv_audio", std::string("event ") + (path[0] ? path : "(no path)") +
                                         " plays silence: its sound is in " +
                                         (_bank->_samplePath.empty() ? "a sample bank" : _bank->_samplePath) +
                                         ", which has not arrived or was refused");
                _saidNotArrived = true;
            }
            return FMOD_OK;
        }
    }
    // Must come before the isEncoded() test: a streamed sound has no encoded bytes, so that test
    // would return before a failed stream was noticed.
    reportBrokenStream();
    if (!_sound->isEncoded()) return FMOD_OK;
    if (_sound->frames() > uint64_t(kStreamAboveSeconds) * _sound->sampleRate) {
        _sound = rvaudio::streamSound(_sound);
        return FMOD_OK;
    }
    std::string error;
    if (auto decoded = rvaudio::decodeSound(_sound, &error)) {
        _sound = std::move(decoded);
        return FMOD_OK;
    }
    becomeSilent(error);
    return FMOD_OK;
}

void EventDescription::reportBrokenStream() {
    if (_sound->stream && _sound->stream->failed()) becomeSilent(_sound->stream->error());
}

// Logs before it replaces _sound, since `why` may refer to text held by the old stream.
void EventDescription::becomeSilent(const std::string& why) {
    char path[256] = "";
    getPath(path, int(sizeof path), nullptr);
    rv::logE("rv_audio", std::string("event ") + (path[0] ? path : "(no path)") + " stays silent: " + why);
    // An empty sound: the event plays nothing, and the stream is not decoded again for every
    // instance.
    auto silent = std::make_shared<rvaudio::Sound>();
    // The rate is kept because getLength() divides by it, the loop flag because isOneshot() reads
    // it.
    silent->sampleRate = _sound->sampleRate;
    silent->loop = _sound->loop;
    _sound = std::move(silent);
}

FMOD_RESULT EventDescription::createInstance(EventInstance** instance) {
    if (!instance) return FMOD_ERR_INVALID_PARAM;
    loadSampleData();
    *instance = _system.newInstance(*this);
    return FMOD_OK;
}

}  // namespace FMOD::Studio
