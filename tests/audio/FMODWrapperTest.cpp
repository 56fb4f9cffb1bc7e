/*
 * Drives the game's sound service through its public calls and checks the slots it hands out, the
 * volumes of its runtime instances, the level of the mix and the lines it traces. Most tests write
 * small square-wave banks first and then create the service, because it loads its banks when it is
 * created. A tracked sound occupies a slot until stopAndRelease frees it, while a one-shot takes
 * none. Volume and duck changes reach tracked sounds at the next update, which also advances the
 * mix, so the tests call update before they read a level. The last test plays the banks made by
 * the build instead.
 */
#include <gtest/gtest.h>

#include <limits>

#include "BankFixtures.h"
#include "FMODWrapper.h"
#include "GameLayer.h"
#include "LogCapture.h"
#include "PlayerStats.h"
#include "audio/Studio.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

using namespace audiotest;

namespace {

constexpr const char* kStrike = soundPath(SoundEvent::UserStrike);
constexpr const char* kHud = soundPath(SoundEvent::HudPositive);
// The lengths set how long the tests wait: at 60 updates a second the 0.5 s effect lasts 30
// updates, so a wait of 40 outlasts it. The two music events loop and never end by themselves.
const std::vector<FixtureEvent> kEvents = {
    {soundPath(SoundEvent::GameMusic), 2.0, true},
    {soundPath(SoundEvent::TitleMusic), 2.0, true},
    {kHud, 0.5, false},
    {kStrike, 0.05, false},  // three frames of sound
};

// Each test gets its own asset folder and a fresh service, told 100 % volumes unless a test
// says otherwise.
class FMODWrapperTest : public ::testing::Test {
protected:
    // Must run before the service is created, because that is when the banks are looked up under
    // the asset root.
    void SetUp() override {
        oldRoot = rv::FileUtils::getInstance()->getAssetRoot();
        rv::FileUtils::getInstance()->setAssetRoot(dir.path().string());
    }
    // Destroys the service so that the next test builds its own, instead of getting this one with
    // its banks, slots and volumes.
    void TearDown() override {
        FMODWrapper::destroyInstance();
        rv::FileUtils::getInstance()->setAssetRoot(oldRoot);
    }
    void writeBanks(const std::vector<uint8_t>& master, const std::vector<uint8_t>& strings) {
        writeFile(dir.path() / "Sound" / "MX_AND_SFX_MASTER_BANK.bank", master);
        writeFile(dir.path() / "Sound" / "MX_AND_SFX_MASTER_BANK.bank.strings", strings);
    }
    // The banks go to disk before the first getInstance, which loads them. A new service has both
    // volumes at zero, so without the two setters the tests would hear nothing.
    FMODWrapper* start() {
        writeBanks(masterBank(kEvents), stringsBank(kEvents));
        FMODWrapper* w = FMODWrapper::getInstance();
        w->setMusicVol(100);
        w->setSFXVol(100);
        return w;
    }
    // Reads the level of the mix, where 1 is full scale. The fixture sounds peak at 8000 / 32768,
    // about 0.24, which is why tests compare with 0.2. A result of -1 would mean that no level was
    // written.
    float peak(FMODWrapper* w) {
        FMOD::System* low = nullptr;
        w->getStudioSystem()->getLowLevelSystem(&low);
        float p = -1;
        low->getOutputLevel(&p, nullptr);
        return p;
    }
    FMOD::Studio::EventInstance* instanceIn(FMODWrapper* w, int slot) { return w->getEventInstances()[size_t(slot)]->instance; }

    TempDir dir{"rv_fmodwrapper"};
    std::string oldRoot;
};

TEST_F(FMODWrapperTest, SlotsAreHandedOutInOrderAndAFreedOneIsReused) {
    FMODWrapper* w = start();
    LogCapture trace;
    EXPECT_EQ(w->createEventInstanceAndStart(SoundEvent::GameMusic), 0);
    EXPECT_EQ(w->createEventInstanceAndStart(kHud), 1);
    EXPECT_EQ(w->createEventInstanceAndStart(SoundEvent::TitleMusic), 2);
    w->stopAndRelease(1);
    EXPECT_FALSE(w->getEventInstances()[1]->inUse);
    EXPECT_EQ(w->createEventInstanceAndStart(kStrike), 1);
    EXPECT_EQ(w->getEventInstances().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->getEventInstances()[size_t(i)]->index, i);
        EXPECT_TRUE(w->getEventInstances()[size_t(i)]->inUse);
    }
    // Indices that name no slot, and slots already free, are ignored.
    w->stopAndRelease(2);
    // Here -1, 3 and 99 lie outside the three slots and 2 was released just above, so the two stop
    // lines counted below stem from the releases of slots 1 and 2.
    for (int slot : {-1, 3, 99, 2}) w->stopAndRelease(slot);
    EXPECT_EQ(trace.matching("stop").size(), 2u);
    EXPECT_EQ(trace.matching("sound tracked").size(), 4u);
    EXPECT_EQ(trace.matching("sound tracked event:/SFX/FOLEY/RV_SFX_User_Strike_02 1").size(), 1u);
}

TEST_F(FMODWrapperTest, MusicVolumeSilencesTrackedSoundsAtTheNextUpdateButNotOneShots) {
    FMODWrapper* w = start();
    const int music = w->createEventInstanceAndStart(SoundEvent::GameMusic);
    const int effect = w->createEventInstanceAndStart(kHud);  // a tracked effect follows music volume too
    w->update();
    EXPECT_GT(peak(w), 0.2f);
    w->setMusicVol(0);
    float volume = -1;
    instanceIn(w, music)->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);  // nothing changes before the update
    w->update();
    instanceIn(w, music)->getVolume(&volume);
    EXPECT_EQ(volume, 0.0f);
    instanceIn(w, effect)->getVolume(&volume);
    EXPECT_EQ(volume, 0.0f);
    w->update();
    EXPECT_EQ(peak(w), 0.0f);
    // A one-shot takes the effects volume, still 100, so it is heard although the music volume is
    // zero.
    w->PlaySingleEvent(w->getEventID(kHud));
    w->update();
    EXPECT_GT(peak(w), 0.2f);
}

TEST_F(FMODWrapperTest, DuckingLowersOnlyTheGameMusicAtTheNextUpdate) {
    FMODWrapper* w = start();
    w->setMusicVol(80);
    w->PlayGameMusic();
    const int music = w->getGameMusicIndex();
    const int effect = w->createEventInstanceAndStart(kHud);
    w->update();
    auto volumeOf = [&](int slot) {
        float v = -1;
        instanceIn(w, slot)->getVolume(&v);
        return v;
    };
    w->duckGameMusic(true);
    // The request alone changes nothing: the volume stays at 80 % until update applies the duck.
    EXPECT_FLOAT_EQ(volumeOf(music), 0.8f);
    w->update();
    EXPECT_FLOAT_EQ(volumeOf(music), 0.8f * FMODWrapper::kDuckedMusic);
    EXPECT_FLOAT_EQ(volumeOf(effect), 0.8f);
    // A volume change while ducked keeps the duck.
    w->setMusicVol(50);
    // The duck is a factor on the current music volume and not a stored level, so the result is
    // now 0.5 times kDuckedMusic instead of 0.8 times it.
    w->update();
    EXPECT_FLOAT_EQ(volumeOf(music), 0.5f * FMODWrapper::kDuckedMusic);
    // Lifting the duck returns to the latest volume, 50, and not to the 80 that held when it
    // began.
    w->duckGameMusic(false);
    w->update();
    EXPECT_FLOAT_EQ(volumeOf(music), 0.5f);
}

TEST_F(FMODWrapperTest, EffectsVolumeAppliesToOneShotsStartedAfterwards) {
    FMODWrapper* w = start();
    const SoundId hud = w->getEventID(kHud);
    w->PlaySingleEvent(hud);
    w->setSFXVol(0);
    w->update();
    EXPECT_GT(peak(w), 0.2f);  // started before the change: still heard
    // Forty updates are about 0.67 s, longer than the 0.5 s effect, so the silence below means
    // that it ended.
    for (int frame = 0; frame < 40; ++frame) w->update();
    EXPECT_EQ(peak(w), 0.0f);
    w->PlaySingleEvent(hud);
    w->update();
    EXPECT_EQ(peak(w), 0.0f);
    w->setSFXVol(50);
    w->PlaySingleEvent(hud);
    w->update();
    // Half volume on a peak of 8000 / 32768 gives about 0.122.
    EXPECT_NEAR(peak(w), 0.5f * 8000 / 32768, 0.01);
}

TEST_F(FMODWrapperTest, GameMusicStartsOnceAndStopsOnce) {
    FMODWrapper* w = start();
    LogCapture trace;
    w->PlayGameMusic();
    // A repeated call while the music plays must not take a second slot or write a second trace
    // line; the same holds for the second stop below.
    w->PlayGameMusic();
    EXPECT_TRUE(w->isGameMusicPlaying());
    EXPECT_EQ(w->getGameMusicIndex(), 0);
    EXPECT_EQ(trace.matching("sound tracked event:/MX/Level 0").size(), 1u);
    EXPECT_EQ(w->getEventInstances().size(), 1u);
    w->StopGameMusic();
    w->StopGameMusic();
    EXPECT_FALSE(w->isGameMusicPlaying());
    EXPECT_EQ(trace.matching("stop 0").size(), 1u);
    w->update();
    EXPECT_EQ(peak(w), 0.0f);
}

TEST_F(FMODWrapperTest, PausedMeansNoUpdateAndNoMixUntilResumedWhereItStopped) {
    FMODWrapper* w = start();
    const int slot = w->createEventInstanceAndStart(SoundEvent::GameMusic);
    // Thirty updates move the music to about 0.5 s, well inside its 2 s loop, so a restart from
    // zero on resume would be noticed.
    for (int frame = 0; frame < 30; ++frame) w->update();
    FMOD::System* low = nullptr;
    w->getStudioSystem()->getLowLevelSystem(&low);
    uint64_t mixed = 0;
    low->getMixedSamples(&mixed);
    int position = 0;
    instanceIn(w, slot)->getTimelinePosition(&position);
    w->PauseAll();
    EXPECT_TRUE(w->isPaused());
    for (int frame = 0; frame < 30; ++frame) w->update();
    uint64_t mixedPaused = 0;
    low->getMixedSamples(&mixedPaused);
    EXPECT_EQ(mixedPaused, mixed);
    int pausedPosition = 0;
    instanceIn(w, slot)->getTimelinePosition(&pausedPosition);
    EXPECT_EQ(pausedPosition, position);
    FMOD::ChannelGroup* master = nullptr;
    low->getMasterChannelGroup(&master);
    bool paused = false;
    master->getPaused(&paused);
    EXPECT_TRUE(paused);

    w->UnpauseAll();
    w->update();
    int resumed = 0;
    instanceIn(w, slot)->getTimelinePosition(&resumed);
    // One update at 60 a second is 16.7 ms, so the music goes on from where it stood and does not
    // skip ahead by the thirty paused updates.
    EXPECT_NEAR(resumed, position + 17, 1);
    EXPECT_GT(peak(w), 0.2f);
}

TEST_F(FMODWrapperTest, WithoutBanksEveryPlayFailsAloudAndNothingBreaks) {
    LogCapture log;
    testing::internal::CaptureStdout();
    // The asset folder has no banks, so both fail to load. The service is still created, and it
    // reports each failure through the log and not on standard output.
    FMODWrapper* w = FMODWrapper::getInstance();
    const auto bankLines = log.matching("log rv_fmod_wrapper");
    ASSERT_EQ(bankLines.size(), 2u);
    EXPECT_NE(bankLines[0].find("FMOD error! Unable to load bank: "), std::string::npos);
    EXPECT_NE(bankLines[0].find("MX_AND_SFX_MASTER_BANK.bank " + std::to_string(FMOD_ERR_FILE_NOTFOUND)), std::string::npos)
        << bankLines[0];
    EXPECT_NE(bankLines[1].find("MX_AND_SFX_MASTER_BANK.bank.strings"), std::string::npos);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    const SoundId id = w->getEventID(kHud);
    EXPECT_TRUE(id.isEmpty());
    w->PlaySingleEvent(id);
    EXPECT_EQ(w->createEventInstanceAndStart(kStrike), -1);
    w->PlayGameMusic();
    w->StopGameMusic();
    w->stopAndRelease(-1);
    w->update();
    // Three plays fail, one each from PlaySingleEvent, createEventInstanceAndStart and
    // PlayGameMusic, and each prints this pair of messages. The identifier lookup, the stops and
    // the update print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FMOD error! Get Event failed.\nFMOD error! Create instance failed\n"
              "FMOD error! Get Event failed.\nFMOD error! Create instance failed\n"
              "FMOD error! Get Event failed.\nFMOD error! Create instance failed\n");
    EXPECT_TRUE(log.matching("sound").empty());
    EXPECT_TRUE(log.matching("stop").empty());
    // The failed plays left one free slot behind, not one each.
    EXPECT_EQ(w->getEventInstances().size(), 1u);
    EXPECT_FALSE(w->getEventInstances()[0]->inUse);
}

TEST_F(FMODWrapperTest, CorruptMasterBankIsRejectedWhileTheStringsBankLoads) {
    auto master = masterBank(kEvents);
    // Cutting the end makes the file shorter than its header states, which the reader refuses as
    // FMOD_ERR_FILE_BAD.
    master.resize(master.size() - 100);
    writeBanks(master, stringsBank(kEvents));
    LogCapture log;
    FMODWrapper* w = FMODWrapper::getInstance();
    const auto bankLines = log.matching("log rv_fmod_wrapper");
    ASSERT_EQ(bankLines.size(), 1u);
    EXPECT_NE(bankLines[0].find(std::to_string(FMOD_ERR_FILE_BAD)), std::string::npos);
    EXPECT_EQ(log.matching("log rv_audio").size(), 1u);
    // The path still resolves (strings bank), but there is no sound behind it.
    const SoundId id = w->getEventID(kHud);
    EXPECT_FALSE(id.isEmpty());
    testing::internal::CaptureStdout();
    w->PlaySingleEvent(id);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FMOD error! Get Event failed.\nFMOD error! Create instance failed\n");
}

TEST_F(FMODWrapperTest, FinishedTrackedEffectsLeaveTheWalkButKeepTheirSlot) {
    FMODWrapper* w = start();
    w->createEventInstanceAndStart(SoundEvent::GameMusic);
    const int strike = w->createEventInstanceAndStart(kStrike);
    EXPECT_EQ(w->getSoundingSlotCount(), 2u);
    // The strike lasts 0.05 s, three updates, so five are enough for it to end.
    for (int frame = 0; frame < 5; ++frame) {
        w->setMusicVol(80);  // as the music slider does while it moves
        w->update();
    }
    EXPECT_EQ(w->getSoundingSlotCount(), 1u);  // only the music still sounds
    // A finished sound keeps its slot until stopAndRelease, because whoever started it may still
    // hold the index; handing it out early would let that caller stop somebody else's sound.
    EXPECT_TRUE(w->getEventInstances()[size_t(strike)]->inUse);
    EXPECT_EQ(w->createEventInstanceAndStart(kStrike), 2);  // the ended slot is not handed out again
    LogCapture trace;
    w->stopAndRelease(strike);
    EXPECT_EQ(trace.matching("stop 1").size(), 1u);
    EXPECT_EQ(w->createEventInstanceAndStart(kHud), strike);
}

// The service is told its volumes and reads nothing of the player's: what the stats hold
// reaches it only when someone passes it on, and it starts silent.
TEST_F(FMODWrapperTest, KeepsTheVolumesItWasToldWhateverThePlayerStatsHold) {
    writeBanks(masterBank(kEvents), stringsBank(kEvents));
    GameLayer::GetPlayerStats()->musicVol(30);
    GameLayer::GetPlayerStats()->sfxVol(70);
    FMODWrapper* w = FMODWrapper::getInstance();
    EXPECT_EQ(w->getMusicVolume(), 0.f);
    EXPECT_EQ(w->getSFXVolume(), 0.f);
    w->setMusicVol(40);
    w->setSFXVol(60);
    GameLayer::GetPlayerStats()->musicVol(90);
    EXPECT_EQ(FMODWrapper::getInstance(), w);
    const int slot = w->createEventInstanceAndStart(SoundEvent::GameMusic);
    w->update();
    float volume = 0;
    instanceIn(w, slot)->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.4f);
    EXPECT_FLOAT_EQ(w->getSFXVolume(), 0.6f);
}

// The service updates the runtime by itself, once a frame, whatever runs: no scene, one scene,
// or two during a transition (each screen used to update it from its own tick, so a transition
// mixed twice as fast and a screen that forgot mixed nothing).
TEST_F(FMODWrapperTest, UpdatesOnceAFrameFromTheSchedulerWhateverTheScenes) {
    FMODWrapper::setSilent(true);  // the null output mixes one frame per update, nothing more
    FMODWrapper* w = start();
    FMOD::System* low = nullptr;
    w->getStudioSystem()->getLowLevelSystem(&low);
    auto mixed = [low] {
        uint64_t samples = 0;
        low->getMixedSamples(&samples);
        return samples;
    };
    rv::Director* director = rv::Director::getInstance();
    // Runs after the service was created, so the ten frames without a scene also show that the
    // service's update survives a reset.
    director->reset();
    const uint64_t before = mixed();
    for (int frame = 0; frame < 10; ++frame) director->mainLoop(1.0 / 60.0);
    director->runWithScene(rv::Scene::create());
    // The fade takes 0.5 s, 30 of the 50 frames that follow, so both the time with two scenes and
    // the time after it are covered.
    director->replaceScene(rv::TransitionFade::create(0.5f, rv::Scene::create()));
    for (int frame = 0; frame < 50; ++frame) director->mainLoop(1.0 / 60.0);
    ASSERT_FALSE(director->isInTransition());
    const uint64_t byFrames = mixed() - before;
    // As many direct updates as there were frames, 10 plus 50: with one update per frame, both
    // halves mix the same number of samples.
    for (int update = 0; update < 60; ++update) w->update();
    EXPECT_GT(byFrames, 0u);
    EXPECT_EQ(byFrames, mixed() - before - byFrames);
    director->reset();
    // The setting is not tied to one service instance, so it is put back for later tests.
    FMODWrapper::setSilent(false);
}

// A save file edited by hand can hold any number; the sound service never goes past full volume.
TEST_F(FMODWrapperTest, VolumesOutsideZeroToAHundredAreClamped) {
    start();
    FMODWrapper* w = FMODWrapper::getInstance();
    struct Case {
        float percent, unit;
    };
    // Percent turns into a factor: 42 becomes 0.42. NaN needs its own case because it compares
    // false with both limits, so range checks alone can let it through.
    for (const Case& c : {Case{5000.f, 1.f}, Case{100.f, 1.f}, Case{42.f, 0.42f}, Case{-30.f, 0.f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.f}}) {
        SCOPED_TRACE(c.percent);
        w->setMusicVol(c.percent);
        w->setSFXVol(c.percent);
        EXPECT_FLOAT_EQ(w->getMusicVolume(), c.unit);
        EXPECT_FLOAT_EQ(w->getSFXVolume(), c.unit);
    }
    w->setMusicVol(5000);
    const int slot = w->createEventInstanceAndStart(SoundEvent::GameMusic);
    float volume = 0;
    instanceIn(w, slot)->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 1.f);
}

TEST_F(FMODWrapperTest, OneShotsAreTracedByPath) {
    FMODWrapper* w = start();
    LogCapture trace;
    w->PlaySingleEvent(w->getEventID(kHud));
    const auto lines = trace.matching("sound oneshot");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "sound oneshot event:/SFX/HUD/RV_SFX_HUD_POS");
    int alive = 0;
    w->getStudioSystem()->getInstanceCount(&alive, nullptr);
    EXPECT_EQ(alive, 1);
    for (int frame = 0; frame < 40; ++frame) w->update();
    w->getStudioSystem()->getInstanceCount(&alive, nullptr);
    EXPECT_EQ(alive, 0);  // the service keeps nothing: the runtime freed it at its end
}

}  // namespace

namespace {

// The banks the build made: every event the game plays starts by its path (tracked) or by its
// looked-up identifier (one-shot), is traced by path and is heard.
TEST(FMODWrapperGeneratedBanks, EveryGameEventPlaysAndIsHeard) {
    // This test runs without the fixture, so it saves and restores the asset root itself, and it
    // points the root at the build's resources before the service is created.
    const std::string oldRoot = rv::FileUtils::getInstance()->getAssetRoot();
    rv::FileUtils::getInstance()->setAssetRoot(RV_RESOURCES_DIR);
    LogCapture trace;
    FMODWrapper* w = FMODWrapper::getInstance();
    EXPECT_TRUE(trace.matching("log rv_fmod_wrapper").empty());
    w->setMusicVol(100);
    w->setSFXVol(100);
    FMOD::System* low = nullptr;
    w->getStudioSystem()->getLowLevelSystem(&low);
    for (const SOUND_EVENT_DEF& def : kSoundEventDefs) {
        const std::string path = def.path;
        SCOPED_TRACE(path);
        trace.clear();
        const SoundId id = w->getEventID(path.c_str());
        ASSERT_FALSE(id.isEmpty());
        w->PlaySingleEvent(id);
        EXPECT_EQ(trace.matching("sound oneshot " + path).size(), 1u);
        const int slot = w->createEventInstanceAndStart(path.c_str());
        ASSERT_GE(slot, 0);
        EXPECT_EQ(trace.matching("sound tracked " + path + " " + std::to_string(slot)).size(), 1u);
        float peak = 0;
        // A sound may begin quietly, so up to six updates, a tenth of a second, are allowed for
        // the level to pass 0.05.
        for (int frame = 0; frame < 6 && peak < 0.05f; ++frame) {
            w->update();
            low->getOutputLevel(&peak, nullptr);
        }
        EXPECT_GT(peak, 0.05f);
        w->stopAndRelease(slot);
        for (int frame = 0; frame < 200; ++frame) w->update();  // let the one-shot end
    }
    FMODWrapper::destroyInstance();
    rv::FileUtils::getInstance()->setAssetRoot(oldRoot);
}

}  // namespace
