#pragma once
// A loaded bank: a master bank owns its event descriptions, a strings bank has added its paths
// to the system's lookup. Owned by the studio system, valid until it is released.
#include <memory>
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
    Bank() = default;

    std::vector<std::unique_ptr<EventDescription>> _events;
    int _strings = 0;
};

}  // namespace FMOD::Studio
