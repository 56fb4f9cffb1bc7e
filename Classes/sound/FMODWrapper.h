#pragma once
// The game's only way to make sound: one process-wide service over the sound runtime. It loads
// the master bank and its strings bank, plays one-shot events by identifier, keeps a table of
// tracked instances that callers stop later by slot index, applies the player's music and
// effects volumes, pauses everything while the application is in the background and drives the
// runtime's per-frame update.
//
// The service is told what it needs and reads nothing of the game itself: the volumes by
// whoever changes them (the set-up after loading the save, the options' sliders, the main menu),
// whether to open a sound device by the application before the service starts. It updates the
// runtime once a frame on its own, through the engine's scheduler. Sounds are named by the
// game's table (SoundEvents.h) and held as opaque SoundIds: no runtime type reaches the game.
//
// Failures never stop the game: they are printed to stdout (bank failures logged, tag
// "rv_fmod_wrapper") and the sound is skipped. Main thread only; no locks.
#include <cstdint>
#include <set>
#include <vector>

#include "SoundEvents.h"
#include "SoundId.h"

namespace FMOD {
class System;
namespace Studio {
class Bank;
class EventInstance;
class System;
}  // namespace Studio
}  // namespace FMOD

// One tracked slot. Owned by FMODWrapper; never removed while the service lives, so a slot
// index stays valid for the life of the process.
struct FMOD_EVENT_INST_CONTAINER {
    bool inUse = false;  // holds a started instance not yet stopped and released
    int32_t index = 0;   // position in the table, the value handed to callers
    FMOD::Studio::EventInstance* instance = nullptr;  // the instance last created here; null once released
};

class FMODWrapper {
public:
  // Builds the service on first call, which also registers update() with the engine's
  // scheduler (a system entry, so it runs every frame whatever the scene, transitions
  // included); runs init() while the studio system is missing.
  static FMODWrapper* getInstance();
  // Runs the destructor (stops and releases every tracked instance, leaves the scheduler) and
  // then releases the runtime, so the next getInstance() starts from nothing. Process exit and
  // tests.
  static void destroyInstance();
  // No sound device: the runtime mixes into memory (headless and muted runs). Decided by the
  // application before the service starts; read when the runtime is initialised.
  static void setSilent(bool silent) { _silent = silent; }
  static bool isSilent() { return _silent; }

  void init();
  void loadBank(const char* path);
  // Once per frame; the scheduler calls it.
  void update();

  // Percentages 0..100, kept as fractions; both 0 until told. Music applies to every tracked
  // instance at the next update(); effects to one-shots started afterwards. Values outside
  // 0..100 (NaN too), as an edited save file can hold, are clamped: above 1 the mix would clip.
  void setMusicVol(float percent);
  void setSFXVol(float percent);

  // Empty when the path names no event.
  SoundId getEventID(const char* path);
  SoundId getEventID(SoundEvent event) { return getEventID(soundPath(event)); }
  // Fire and forget at the effects volume; the runtime frees the instance when it ends.
  void PlaySingleEvent(SoundId id);
  // A tracked instance at the music volume; returns its slot index, or -1 when nothing started.
  int createEventInstanceAndStart(const char* path);
  int createEventInstanceAndStart(SoundEvent event) { return createEventInstanceAndStart(soundPath(event)); }
  // Stops a slot's instance at once, releases it and frees the slot for reuse. An index that
  // names no slot, or a slot not in use, is ignored.
  void stopAndRelease(int slot);

  void PauseAll();
  void UnpauseAll();
  // "event:/MX/Level", started once however often it is asked for, until StopGameMusic.
  void PlayGameMusic();
  void StopGameMusic();
  // While ducked the in-game music plays at kDuckedMusic of the music volume (from the next
  // update()); every other tracked sound keeps the full music volume.
  static constexpr float kDuckedMusic = 0.3f;
  void duckGameMusic(bool on);
  bool isGameMusicDucked() const { return _gameMusicDucked; }

  // Read-only views for tests and the state dump.
  FMOD::Studio::System* getStudioSystem() const { return _studioSystem; }
  const std::vector<FMOD_EVENT_INST_CONTAINER*>& getEventInstances() const { return _eventInstances; }
  float getMusicVolume() const { return _musicVolume; }
  float getSFXVolume() const { return _sfxVolume; }
  bool isPaused() const { return _paused; }
  bool isGameMusicPlaying() const { return _gameMusicPlaying; }
  int getGameMusicIndex() const { return _gameMusicIndex; }
  // Tracked slots still visited by update()'s volume walk (in use and not yet heard to end).
  size_t getSoundingSlotCount() const { return _soundingSlots.size(); }

private:
    FMODWrapper() = default;
    ~FMODWrapper();
    FMODWrapper(const FMODWrapper&) = delete;
    FMODWrapper& operator=(const FMODWrapper&) = delete;

    static FMODWrapper* _instance;
    static bool _silent;

    FMOD::Studio::System* _studioSystem = nullptr;
    FMOD::System* _lowLevelSystem = nullptr;
    std::vector<FMOD::Studio::Bank*> _banks;
    std::vector<FMOD_EVENT_INST_CONTAINER*> _eventInstances;
    int32_t _gameMusicIndex = -1;
    bool _gameMusicPlaying = false;
    float _musicVolume = 0;
    bool _musicVolumeChanged = false;
    float _sfxVolume = 0;
    bool _paused = false;
    bool _gameMusicDucked = false;

    // Slots in use whose instance may still be sounding, in index order: the volume walk visits
    // only these, so tracked effects that were never stopped cost nothing once they have ended.
    std::vector<int32_t> _soundingSlots;
    // Free slots, lowest first: the next tracked instance takes the first.
    std::set<int32_t> _freeSlots;
};
