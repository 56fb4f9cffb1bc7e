#pragma once
// One event a loaded bank holds: its identifier and its sound. Owned by its bank, valid until
// the studio system is released. Main thread only.
#include <memory>

#include "audio/FmodTypes.h"
#include "audio/Sound.h"

namespace FMOD::Studio {

class Bank;
class EventInstance;
class System;

class EventDescription {
public:
    FMOD_RESULT getID(FMOD_GUID* id) const;
    // The event path from the strings bank, zero-terminated, cut to `size` bytes; `retrieved`
    // (optional) gets the full length including the terminator. FMOD_ERR_EVENT_NOTFOUND when no
    // loaded strings bank names this event.
    FMOD_RESULT getPath(char* path, int size, int* retrieved) const;
    FMOD_RESULT getLength(int* milliseconds) const;
    FMOD_RESULT isOneshot(bool* oneshot) const;  // false for looping events
    // A new stopped instance, owned by the studio system until it is released and has stopped.
    // Loads the sample data first (below).
    FMOD_RESULT createInstance(EventInstance** instance);
    // Makes a compressed sound playable, once. A short one is decoded whole here; a long one (a
    // music loop) becomes a stream the mixer decodes as it plays, so starting it costs nothing
    // and a run that stops early never decodes the rest. A stream that does not decode logs one
    // line and leaves the event silent (a streamed one when the mixer meets the fault: what had
    // not decoded plays as silence for the event's stated length); FMOD_OK either way, as a
    // missing sound never stops the game. An event whose data is in its bank's sample bank reads
    // that file first; while it has not arrived, the event plays silence (said once).
    FMOD_RESULT loadSampleData();

    // Ours: the sound, shared with the voices playing it. Still compressed (no samples) until
    // loadSampleData() has run.
    const std::shared_ptr<const rvaudio::Sound>& sound() const { return _sound; }

    // Sounds longer than this many seconds are streamed.
    static constexpr uint32_t kStreamAboveSeconds = 1;

private:
    friend class System;
    EventDescription(System& system, Bank& bank, const FMOD_GUID& id, std::shared_ptr<const rvaudio::Sound> sound)
        : _system(system), _bank(&bank), _id(id), _sound(std::move(sound)) {}

    // A stream the mixer found broken: says so once and leaves the event silent from now on.
    void reportBrokenStream();
    void becomeSilent(const std::string& why);

    System& _system;
    Bank* _bank;
    FMOD_GUID _id;
    std::shared_ptr<const rvaudio::Sound> _sound;
    bool _saidNotArrived = false;
};

}  // namespace FMOD::Studio
