#pragma once
// A loaded bank: a master bank owns its event descriptions, a strings bank has added its paths
// to the system's lookup. Owned by the studio system, valid until it is released.
//
// A master bank may leave some events' sound data to its sample bank, a file beside it (a browser
// page downloads it after the first screen). The sample bank is read with the master bank when
// it is there, else when one of those events is first played; until it has arrived those events
// play silence.
#include <memory>
#include <string>
#include <vector>

#include "audio/FmodTypes.h"

namespace FMOD::Studio {

class EventDescription;
class System;

class Bank {
public:
    FMOD_RESULT getEventCount(int* count) const;
    FMOD_RESULT getStringCount(int* count) const;
    // Up to `capacity` of this bank's descriptions; `count` gets how many were written.
    FMOD_RESULT getEventList(EventDescription** array, int capacity, int* count) const;

private:
    friend class System;
    friend class EventDescription;
    Bank() = default;

    enum class Samples { None, Waiting, Loaded, Rejected };

    std::vector<std::unique_ptr<EventDescription>> _events;
    int _strings = 0;
    Samples _samples = Samples::None;
    std::string _samplePath;  // where the sample bank is looked for ("" for a bank read from memory)
};

}  // namespace FMOD::Studio
