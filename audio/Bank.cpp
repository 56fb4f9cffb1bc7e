/*
 * Answers queries from the bank's own members, refusing a null output pointer before writing
 * through it; the listed pointers are borrowed, as the bank keeps ownership.
 */
#include "audio/Bank.h"

#include <algorithm>

#include "audio/EventDescription.h"

namespace FMOD::Studio {

FMOD_RESULT Bank::getEventCount(int* count) const {
    if (!count) return FMOD_ERR_INVALID_PARAM;
    *count = int(_events.size());
    return FMOD_OK;
}

FMOD_RESULT Bank::getStringCount(int* count) const {
    if (!count) return FMOD_ERR_INVALID_PARAM;
    *count = _strings;
    return FMOD_OK;
}

FMOD_RESULT Bank::getEventList(EventDescription** array, int capacity, int* count) const {
    if (!array || capacity < 0) return FMOD_ERR_INVALID_PARAM;
    // With 5 events and a capacity of 3 this writes 3.
    const int n = std::min(capacity, int(_events.size()));
    for (int i = 0; i < n; ++i) array[i] = _events[size_t(i)].get();
    if (count) *count = n;
    return FMOD_OK;
}

}  // namespace FMOD::Studio
