#pragma once
// One event a loaded bank holds: its identifier and its sound. Owned by its bank, valid until
// the studio system is released. Main thread only.
#include <memory>

#include "audio/FmodTypes.h"
#include "audio/Sound.h"

namespace FMOD::Studio {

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
    // Decodes a compressed sound once, on the main thread, so that no voice ever waits for it.
    // A stream that does not decode logs one line and leaves the event silent; FMOD_OK either way,
    // as a missing sound never stops the game.
    FMOD_RESULT loadSampleData();

    // Ours: the sound, shared with the voices playing it. Still compressed (no samples) until
    // loadSampleData() has run.
    const std::shared_ptr<const rvaudio::Sound>& sound() const { return _sound; }

private:
    friend class System;
    EventDescription(System& system, const FMOD_GUID& id, std::shared_ptr<const rvaudio::Sound> sound)
        : _system(system), _id(id), _sound(std::move(sound)) {}

    System& _system;
    FMOD_GUID _id;
    std::shared_ptr<const rvaudio::Sound> _sound;
};

}  // namespace FMOD::Studio
