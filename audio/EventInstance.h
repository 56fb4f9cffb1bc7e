#pragma once
// One playing (or playable) copy of an event. Made by EventDescription::createInstance, owned by
// the studio system.
//
// Lifetime: after release() the instance frees itself once it is stopped (at the next
// Studio::System::update); the caller must not touch the pointer after release(), except for the
// calls that PlaySingleEvent-style code makes in the same breath. A never-released instance lives
// until the studio system is released, so a tracked pointer stays valid however long ago its
// sound ended.
//
// Playback state refreshes at each update: a one-shot that reached its end reads STOPPED after
// the next update. Main thread only.
#include "audio/FmodTypes.h"
#include "audio/Mixer.h"

namespace FMOD::Studio {

class EventDescription;
class System;

class EventInstance {
public:
    // Plays from the start (again, when already playing). FMOD_ERR_INVALID_HANDLE once released.
    FMOD_RESULT start();
    // Both modes stop at once; we have no fade-outs.
    FMOD_RESULT stop(FMOD_STUDIO_STOP_MODE mode);
    FMOD_RESULT release();
    FMOD_RESULT setVolume(float volume);  // linear gain, kept across starts
    FMOD_RESULT getVolume(float* volume) const;
    FMOD_RESULT getPlaybackState(FMOD_STUDIO_PLAYBACK_STATE* state) const;
    FMOD_RESULT getTimelinePosition(int* milliseconds) const;
    FMOD_RESULT getDescription(EventDescription** description) const;

private:
    friend class System;
    EventInstance(System& system, EventDescription& description) : _system(system), _description(description) {}

    System& _system;
    EventDescription& _description;
    rvaudio::Mixer::VoiceId _voice = 0;  // 0 when stopped
    float _volume = 1;
    bool _released = false;
    size_t _slot = 0;         // position in the system's instance table
    long _activeSlot = -1;    // position in the system's playing list, -1 when not playing
};

}  // namespace FMOD::Studio
