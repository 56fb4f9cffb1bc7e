#pragma once
// The studio system: banks, event lookup, instances and the per-frame update, over one
// low-level system (mixer and output). Made by create(), destroyed by release(), which frees
// every bank, description and instance it made. Main thread only; the sound device's own thread
// stays inside the mixer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "audio/FmodTypes.h"

namespace rvaudio {
class Mixer;
}

namespace FMOD {
class System;
}

namespace FMOD::Studio {

class Bank;
class EventDescription;
class EventInstance;

class System {
public:
    // `headerVersion` must be FMOD_VERSION (the caller's header and this runtime agree).
    static FMOD_RESULT create(System** system, unsigned int headerVersion = FMOD_VERSION);

    FMOD_RESULT getLowLevelSystem(FMOD::System** lowLevel) const;
    // Opens the output (see FMOD::System::setOutput). `maxChannels` bounds the voices playing
    // at once; the flags and driver data are accepted and unused.
    FMOD_RESULT initialize(int maxChannels, FMOD_STUDIO_INITFLAGS studioFlags, FMOD_INITFLAGS flags,
                           void* extraDriverData);

    // Ours: turns the X of "file:///android_asset/X" into a file path (the application knows
    // where its assets are). Without one, X is taken as it stands, relative to the working folder.
    using AssetResolver = std::function<std::string(std::string_view relative)>;
    void setAssetResolver(AssetResolver resolver) { _resolveAsset = std::move(resolver); }

    // Reads a whole bank file, blocking. "file:///android_asset/X" names the asset X, found
    // through the asset resolver; any other name is a plain file path. Failures log one line (tag "rv_audio") and leave
    // nothing loaded: FMOD_ERR_FILE_NOTFOUND, FMOD_ERR_FORMAT, FMOD_ERR_FILE_BAD or
    // FMOD_ERR_EVENT_ALREADY_LOADED.
    FMOD_RESULT loadBankFile(const char* filename, FMOD_STUDIO_LOAD_BANK_FLAGS flags, Bank** bank);
    FMOD_RESULT loadBankMemory(const char* buffer, int length, FMOD_STUDIO_LOAD_BANK_FLAGS flags, Bank** bank);

    // By path ("event:/..." through a loaded strings bank) or by identifier. The result pointers
    // are set to null on failure.
    FMOD_RESULT getEvent(const char* path, EventDescription** description) const;
    FMOD_RESULT getEventByID(const FMOD_GUID* id, EventDescription** description) const;
    FMOD_RESULT lookupID(const char* path, FMOD_GUID* id) const;
    // Zero-terminated path of an identifier, cut to `size`; `retrieved` gets the full length
    // including the terminator.
    FMOD_RESULT lookupPath(const FMOD_GUID* id, char* path, int size, int* retrieved) const;

    // Once per frame: the null output mixes one frame of sound; instances whose sound ended
    // become STOPPED, and released ones that stopped are freed. Costs in proportion to the
    // instances playing, not to how many exist.
    FMOD_RESULT update();
    FMOD_RESULT release();

    // Ours: instances alive (created and not yet freed), and those playing.
    FMOD_RESULT getInstanceCount(int* alive, int* playing) const;

private:
    friend class EventDescription;
    friend class EventInstance;
    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    struct GuidHash {
        size_t operator()(const FMOD_GUID& g) const;
    };

    FMOD_RESULT addBank(const uint8_t* data, size_t size, const std::string& name, Bank** bank);
    // Reads `bank`'s sample bank when it is waiting for one and the file is there: all or nothing,
    // one log line when the file is refused (it is not read again then).
    void loadSampleBank(Bank& bank);
    EventInstance* newInstance(EventDescription& description);
    void destroyInstance(EventInstance* instance);
    void markPlaying(EventInstance* instance);
    void markStopped(EventInstance* instance);
    rvaudio::Mixer* mixer() const;

    std::unique_ptr<FMOD::System> _lowLevel;
    AssetResolver _resolveAsset;
    bool _initialized = false;
    std::vector<std::unique_ptr<Bank>> _banks;
    std::unordered_map<FMOD_GUID, EventDescription*, GuidHash> _byId;
    std::unordered_map<std::string, FMOD_GUID> _idByPath;
    std::unordered_map<FMOD_GUID, std::string, GuidHash> _pathById;
    std::vector<std::unique_ptr<EventInstance>> _instances;
    std::vector<EventInstance*> _playing;       // instances with a voice
    std::vector<EventInstance*> _releasedIdle;  // released while stopped: freed at the next update
};

}  // namespace FMOD::Studio
