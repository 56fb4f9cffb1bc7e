/*
 * Plays sounds through FMOD Studio behind one shared instance. getInstance() creates it, hooks
 * update() into the scheduler and sets up the system and its banks. One-shots start at the effects
 * volume and are released at once, while longer sounds are tracked in numbered slots at the music
 * volume until stopAndRelease() frees them. A slot is either free or in use, and the sounding list
 * holds in-use slots in rising order. Changes to the music volume or the ducking raise a flag,
 * which the next update() applies to the tracked sounds.
 */
#include "FMODWrapper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "audio/Studio.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scheduler.h"

namespace {

constexpr const char* kMasterBank = "file:///android_asset/Sound/MX_AND_SFX_MASTER_BANK.bank";
constexpr const char* kStringsBank = "file:///android_asset/Sound/MX_AND_SFX_MASTER_BANK.bank.strings";

void print(const char* message) {
    std::fputs(message, stdout);
    std::fflush(stdout);
}

// The trace names a one-shot by its path when the strings bank knows it, else by identifier.
std::string eventName(FMOD::Studio::System* system, const FMOD_GUID& id) {
    char path[512];
    if (system && system->lookupPath(&id, path, int(sizeof path), nullptr) == FMOD_OK) return path;
    // Two braces, 32 hex digits and four dashes make 38 characters, which fit the 40 bytes with
    // the closing null.
    char hex[40];
    std::snprintf(hex, sizeof hex, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", id.Data1, id.Data2, id.Data3,
                  id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6],
                  id.Data4[7]);
    return hex;
}

// A SoundId holds the runtime's identifier byte for byte.
static_assert(sizeof(FMOD_GUID) == sizeof(std::array<uint8_t, 16>), "FMOD_GUID is 128 bits without padding");

}  // namespace

FMODWrapper* FMODWrapper::_instance = nullptr;
bool FMODWrapper::_silent = false;

FMODWrapper* FMODWrapper::getInstance() {
    if (!_instance) {
        _instance = new FMODWrapper();
        rv::Director::getInstance()->getScheduler()->scheduleUpdate(
            _instance, rv::Scheduler::PRIORITY_SYSTEM, false, [](float) { _instance->update(); });
    }
    // A failed init() leaves the system null, so the next call tries again. The caller gets an
    // instance either way, which is why the play methods check the system themselves.
    if (!_instance->_studioSystem) _instance->init();
    return _instance;
}

// The order matters: the scheduler must drop its callback before the instance goes, and the
// destructor still stops and releases event instances, so the system is kept aside and released
// last.
void FMODWrapper::destroyInstance() {
    if (!_instance) return;
    rv::Director::getInstance()->getScheduler()->unscheduleUpdate(_instance);
    FMOD::Studio::System* system = _instance->_studioSystem;
    delete _instance;
    _instance = nullptr;
    if (system) system->release();
}

FMODWrapper::~FMODWrapper() {
    for (FMOD_EVENT_INST_CONTAINER* c : _eventInstances) {
        if (c->inUse) {
            c->instance->stop(FMOD_STUDIO_STOP_IMMEDIATE);
            c->instance->release();
        }
        delete c;
    }
    _eventInstances.clear();
}

void FMODWrapper::init() {
    if (FMOD::Studio::System::create(&_studioSystem, FMOD_VERSION) != FMOD_OK) {
        _studioSystem = nullptr;
        print("FMOD error! Unable to create studio system.\n");
        return;
    }
    // The banks are named as Android assets; here they live under the engine's asset root.
    _studioSystem->setAssetResolver([](std::string_view relative) {
        std::string root = rv::FileUtils::getInstance()->getAssetRoot();
        if (!root.empty() && root.back() != '/') root += '/';
        return root + std::string(relative);
    });
    if (_studioSystem->getLowLevelSystem(&_lowLevelSystem) != FMOD_OK) {
        _lowLevelSystem = nullptr;
        print("FMOD error! Unable to create Lowlevel system.\n");
    }
    if (_lowLevelSystem && _silent) _lowLevelSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
    _studioSystem->initialize(512, FMOD_STUDIO_INIT_NORMAL, FMOD_INIT_NORMAL, nullptr);
    loadBank(kMasterBank);
    loadBank(kStringsBank);
}

void FMODWrapper::loadBank(const char* path) {
    std::string fullPath = rv::FileUtils::getInstance()->fullPathForFilename(path);
    // A missing file has no full path; the line must still say which bank failed.
    if (fullPath.empty()) fullPath = path;
    FMOD::Studio::Bank* bank = nullptr;
    const FMOD_RESULT result = _studioSystem->loadBankFile(path, FMOD_STUDIO_LOAD_BANK_NORMAL, &bank);
    if (result != FMOD_OK) {
        char message[1024];
        std::snprintf(message, sizeof message, "FMOD error! Unable to load bank: %s %d", fullPath.c_str(), int(result));
        rv::logD("rv_fmod_wrapper", message);
        return;
    }
    _banks.push_back(bank);
}

void FMODWrapper::update() {
    if (_musicVolumeChanged) {
        _musicVolumeChanged = false;
        // Every tracked instance follows the music volume. One whose sound has ended leaves the
        // walk for good (its slot stays in use until stopAndRelease), so the walk costs what is
        // sounding, not what was ever started.
        size_t kept = 0;
        // The walk compacts the list in place and keeps its order. With slots 0, 2 and 5 and slot
        // 2 stopped, 5 moves to the second place and the list shrinks to 0 and 5.
        for (int32_t slot : _soundingSlots) {
            FMOD::Studio::EventInstance* instance = _eventInstances[size_t(slot)]->instance;
            FMOD_STUDIO_PLAYBACK_STATE state = FMOD_STUDIO_PLAYBACK_STOPPED;
            instance->getPlaybackState(&state);
            if (state == FMOD_STUDIO_PLAYBACK_STOPPED) continue;
            const bool ducked = _gameMusicDucked && _gameMusicPlaying && slot == _gameMusicIndex;
            instance->setVolume(ducked ? _musicVolume * kDuckedMusic : _musicVolume);
            _soundingSlots[kept++] = slot;
        }
        _soundingSlots.resize(kept);
    }
    if (_studioSystem && !_paused) _studioSystem->update();
}

namespace {
// Turns a percentage into a volume from 0 to 1: 80 gives 0.8, 150 is held at 1 and -5 gives 0.
float unitVolume(float percent) {
    if (!(percent > 0.f)) return 0.f;  // also NaN
    return std::min(percent, 100.f) / 100.0f;
}
}  // namespace

void FMODWrapper::setMusicVol(float percent) {
    _musicVolume = unitVolume(percent);
    _musicVolumeChanged = true;
}

// Read when a one-shot starts, so those already sounding keep the volume they began with.
void FMODWrapper::setSFXVol(float percent) { _sfxVolume = unitVolume(percent); }

SoundId FMODWrapper::getEventID(const char* path) {
    FMOD_GUID guid{};
    if (_studioSystem) _studioSystem->lookupID(path, &guid);
    SoundId id;
    std::memcpy(id.bytes.data(), &guid, sizeof guid);
    return id;
}

void FMODWrapper::PlaySingleEvent(SoundId sound) {
    FMOD_GUID id;
    std::memcpy(&id, sound.bytes.data(), sizeof id);
    FMOD::Studio::EventDescription* description = nullptr;
    if (!_studioSystem || _studioSystem->getEventByID(&id, &description) != FMOD_OK)
        print("FMOD error! Get Event failed.\n");
    FMOD::Studio::EventInstance* instance = nullptr;
    if (!description || description->createInstance(&instance) != FMOD_OK || !instance) {
        print("FMOD error! Create instance failed\n");
        return;
    }
    instance->setVolume(_sfxVolume);
    instance->start();
    // FMOD keeps a released instance alive until it has stopped, so the one-shot plays to its end
    // and needs no slot.
    instance->release();
    rv::Trace::emit("sound", "oneshot " + eventName(_studioSystem, id));
}

int FMODWrapper::createEventInstanceAndStart(const char* path) {
    FMOD::Studio::EventDescription* description = nullptr;
    if (!_studioSystem || _studioSystem->getEvent(path, &description) != FMOD_OK)
        print("FMOD error! Get Event failed.\n");

    // A container is added only when no slot is free, and its index is its position in
    // _eventInstances: the third one gets 2.
    if (_freeSlots.empty()) {
        auto* c = new FMOD_EVENT_INST_CONTAINER();
        _eventInstances.push_back(c);
        c->index = int32_t(_eventInstances.size()) - 1;
        _freeSlots.insert(c->index);
    }
    FMOD_EVENT_INST_CONTAINER* slot = _eventInstances[size_t(*_freeSlots.begin())];

    FMOD::Studio::EventInstance* instance = nullptr;
    // The slot is still in the free set here, so a failed start leaves it for the next call.
    if (!description || description->createInstance(&instance) != FMOD_OK || !instance) {
        print("FMOD error! Create instance failed\n");
        return -1;
    }
    slot->instance = instance;
    instance->start();
    instance->setVolume(_musicVolume);
    slot->inUse = true;
    _freeSlots.erase(slot->index);
    // Slots are reused, so a new sound can have a lower number than those sounding: with 0 and 2
    // in the list, slot 1 goes between them. stopAndRelease() finds its entry by binary search and
    // needs this order.
    _soundingSlots.insert(std::upper_bound(_soundingSlots.begin(), _soundingSlots.end(), slot->index), slot->index);
    rv::Trace::emit("sound", "tracked " + std::string(path) + " " + std::to_string(slot->index));
    return slot->index;
}

void FMODWrapper::stopAndRelease(int slot) {
    if (slot < 0 || size_t(slot) >= _eventInstances.size()) return;
    FMOD_EVENT_INST_CONTAINER* c = _eventInstances[size_t(slot)];
    // A free slot's last instance is already released (the runtime may have freed it): calling
    // it again would touch freed memory, and a second stop must not reach a sound started since.
    if (!c->inUse) return;
    rv::Trace::emit("stop", std::to_string(slot));
    c->instance->stop(FMOD_STUDIO_STOP_IMMEDIATE);
    c->instance->release();
    c->instance = nullptr;
    c->inUse = false;
    _freeSlots.insert(c->index);
    // The entry may be gone already, because update() drops sounds that have ended; the search
    // then lands on another slot or the end, and nothing is erased.
    auto it = std::lower_bound(_soundingSlots.begin(), _soundingSlots.end(), c->index);
    if (it != _soundingSlots.end() && *it == c->index) _soundingSlots.erase(it);
}

// The master group carries every channel, so tracked sounds and one-shots halt together; _paused
// also makes update() skip the system.
void FMODWrapper::PauseAll() {
    FMOD::ChannelGroup* group = nullptr;
    if (_lowLevelSystem && _lowLevelSystem->getMasterChannelGroup(&group) == FMOD_OK && group) group->setPaused(true);
    _paused = true;
}

void FMODWrapper::UnpauseAll() {
    FMOD::ChannelGroup* group = nullptr;
    if (_lowLevelSystem && _lowLevelSystem->getMasterChannelGroup(&group) == FMOD_OK && group) group->setPaused(false);
    _paused = false;
}

void FMODWrapper::PlayGameMusic() {
    // A second instance must not start while the music is marked as playing: just one slot number
    // is remembered, so the first could no longer be stopped.
    if (_gameMusicPlaying) return;
    _gameMusicIndex = createEventInstanceAndStart(SoundEvent::GameMusic);
    _gameMusicPlaying = true;
}

void FMODWrapper::duckGameMusic(bool on) {
    if (_gameMusicDucked == on) return;
    _gameMusicDucked = on;
    _musicVolumeChanged = true;
}

void FMODWrapper::StopGameMusic() {
    if (!_gameMusicPlaying) return;
    stopAndRelease(_gameMusicIndex);
    // _gameMusicIndex keeps its old value, and that slot may go to another sound; with this flag
    // down, update() does not duck that sound by mistake.
    _gameMusicPlaying = false;
}
