/*
 * Runs the Studio wrapper from bank loading to audible output without a sound device. Banks are
 * built in memory or written to a temporary folder, then events are looked up, started and
 * stopped, and the results are read back as playback state, timeline position, output peak,
 * instance count and log lines. Sound advances through update(), one sixtieth of a second at a
 * time, so the tests count updates instead of waiting. Most tests share the fixture's system and
 * must load the master bank before an event can be found, and the strings bank too before it can
 * be found by path.
 */
#include "audio/Studio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "BankFixtures.h"
#include "LogCapture.h"

using namespace audiotest;
namespace Studio = FMOD::Studio;

namespace {

// Master and strings banks are both built from this list. The lengths matter to the tests: the
// short effect must end on its third update, the loop must wrap within 123 updates, and the
// one-second effect must still be sounding after the ten updates that come before the pause. The
// bank file test also expects exactly three entries.
const std::vector<FixtureEvent> kEvents = {
    {"event:/MX/Level", 0.5, true},
    {"event:/SFX/HUD/RV_SFX_HUD_POS", 0.05, false},  // three frames of sound
    {"event:/SFX/FOLEY/RV_SFX_Block_Crack_01", 1.0, false},
};

// The helpers read both pointers, and lowLevel comes from system, so the two must be replaced
// together.
class StudioSystemTest : public ::testing::Test {
protected:
    // The silent output is chosen before initialize, so no audio device is needed. The sample bank
    // test also calls this by hand to get a second, fresh system.
    void SetUp() override {
        ASSERT_EQ(Studio::System::create(&system), FMOD_OK);
        system->getLowLevelSystem(&lowLevel);
        ASSERT_EQ(lowLevel->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        ASSERT_EQ(system->initialize(512, FMOD_STUDIO_INIT_NORMAL, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    }
    // Releases whatever system points to when the test ends. A test that releases it early must
    // call SetUp again, or the same system would be released twice.
    void TearDown() override { system->release(); }

    // Both byte vectors are gone when this returns, yet the tests go on to play the events, so
    // they rely on loadBankMemory not needing the caller's buffer afterwards. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    void loadBoth() {
        const auto master = masterBank(kEvents);
        const auto strings = stringsBank(kEvents);
        ASSERT_EQ(system->loadBankMemory(reinterpret_cast<const char*>(master.data()), int(master.size()), 0, nullptr), FMOD_OK);
        ASSERT_EQ(system->loadBankMemory(reinterpret_cast<const char*>(strings.data()), int(strings.size()), 0, nullptr), FMOD_OK);
    }
    // The path must name an event that is already loaded, because the description is used straight
    // after the lookup. The results of creating and starting are not checked, which lets the
    // sample bank test use this for events that can only play silence.
    Studio::EventInstance* started(const char* path) {
        Studio::EventDescription* d = nullptr;
        EXPECT_EQ(system->getEvent(path, &d), FMOD_OK);
        Studio::EventInstance* i = nullptr;
        d->createInstance(&i);
        i->start();
        return i;
    }
    // Starts at -1 so that a call which writes nothing cannot pass for silence, which is exactly
    // 0. Call it after update(), since it reports on sound already mixed. A fixture square wave of
    // height 8000 reads as 8000 / 32768, about 0.244.
    float peak() {
        float p = -1;
        lowLevel->getOutputLevel(&p, nullptr);
        return p;
    }
    FMOD_STUDIO_PLAYBACK_STATE state(Studio::EventInstance* i) {
        FMOD_STUDIO_PLAYBACK_STATE s;
        i->getPlaybackState(&s);
        return s;
    }
    // Counts stopped instances too, as long as they have not been released and freed.
    int alive() {
        int n = 0;
        system->getInstanceCount(&n, nullptr);
        return n;
    }

    Studio::System* system = nullptr;
    FMOD::System* lowLevel = nullptr;
};

TEST(StudioSystemCreate, RefusesAnotherHeaderVersion) {
    // A non-null junk pointer, so the null check below proves that the failed create cleared it.
    Studio::System* s = reinterpret_cast<Studio::System*>(1);
    LogCapture log;
    EXPECT_EQ(Studio::System::create(&s, 0x10400), FMOD_ERR_HEADER_MISMATCH);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(log.matching("log rv_audio").size(), 1u);
}

TEST_F(StudioSystemTest, FindsEventsByPathAndByIdentifier) {
    loadBoth();
    const FMOD_GUID want = rvaudio::BankWriter::guidForPath("event:/MX/Level");
    FMOD_GUID id;
    ASSERT_EQ(system->lookupID("event:/MX/Level", &id), FMOD_OK);
    EXPECT_EQ(id, want);
    Studio::EventDescription* byPath = nullptr;
    Studio::EventDescription* byId = nullptr;
    ASSERT_EQ(system->getEvent("event:/MX/Level", &byPath), FMOD_OK);
    ASSERT_EQ(system->getEventByID(&want, &byId), FMOD_OK);
    // Both lookups must give the same description object, not two equal ones.
    EXPECT_EQ(byPath, byId);
    bool oneshot = true;
    byPath->isOneshot(&oneshot);
    EXPECT_FALSE(oneshot);
    char path[64];
    int length = 0;
    ASSERT_EQ(byId->getPath(path, sizeof path, &length), FMOD_OK);
    EXPECT_STREQ(path, "event:/MX/Level");
    // The length counts the terminator: 15 characters plus one.
    EXPECT_EQ(length, 16);
    // Six bytes hold five characters and the terminator, so a longer path is cut to "event" and
    // still ends properly.
    char small[6];
    byId->getPath(small, sizeof small, nullptr);
    EXPECT_STREQ(small, "event");
}

TEST_F(StudioSystemTest, UnknownEventsFailAndClearTheResult) {
    loadBoth();
    Studio::EventDescription* d = reinterpret_cast<Studio::EventDescription*>(1);
    EXPECT_EQ(system->getEvent("event:/SFX/Nope", &d), FMOD_ERR_EVENT_NOTFOUND);
    EXPECT_EQ(d, nullptr);
    // Filled with a real identifier first, so isZero() below shows that the failed lookup wiped
    // it. The wiped value then serves as the unknown identifier for getEventByID.
    FMOD_GUID id = rvaudio::BankWriter::guidForPath("x");
    EXPECT_EQ(system->lookupID("event:/SFX/Nope", &id), FMOD_ERR_EVENT_NOTFOUND);
    EXPECT_TRUE(id.isZero());
    EXPECT_EQ(system->getEventByID(&id, &d), FMOD_ERR_EVENT_NOTFOUND);
    EXPECT_EQ(system->getEvent(nullptr, &d), FMOD_ERR_INVALID_PARAM);
}

TEST_F(StudioSystemTest, WithoutTheStringsBankOnlyIdentifiersWork) {
    const auto master = masterBank(kEvents);
    ASSERT_EQ(system->loadBankMemory(reinterpret_cast<const char*>(master.data()), int(master.size()), 0, nullptr), FMOD_OK);
    Studio::EventDescription* d = nullptr;
    EXPECT_EQ(system->getEvent("event:/MX/Level", &d), FMOD_ERR_EVENT_NOTFOUND);
    const FMOD_GUID id = rvaudio::BankWriter::guidForPath("event:/MX/Level");
    EXPECT_EQ(system->getEventByID(&id, &d), FMOD_OK);
    // Filled beforehand so that the empty string below can only come from getPath itself.
    char path[8] = "junk";
    EXPECT_EQ(d->getPath(path, sizeof path, nullptr), FMOD_ERR_EVENT_NOTFOUND);
    EXPECT_STREQ(path, "");
}

TEST_F(StudioSystemTest, BankFilesLoadThroughTheAssetResolverAndFailCleanly) {
    TempDir dir("rv_studio_banks");
    writeFile(dir.path() / "Sound" / "m.bank", masterBank(kEvents));
    writeFile(dir.path() / "Sound" / "s.bank", stringsBank(kEvents));
    auto corrupt = masterBank({{"event:/other", 0.1}});
    // Flipping every bit of one byte in the middle changes the content but not the size, so the
    // file is still found and read, and the refusal comes from the checksum.
    corrupt[corrupt.size() / 2] ^= 0xFF;
    writeFile(dir.path() / "Sound" / "bad.bank", corrupt);
    std::vector<std::string> asked;
    // Captures the local list and folder by reference, so it is usable only until this test body
    // ends.
    system->setAssetResolver([&](std::string_view relative) {
        asked.emplace_back(relative);
        return (dir.path() / relative).string();
    });

    LogCapture log;
    Studio::Bank* bank = nullptr;
    EXPECT_EQ(system->loadBankFile("file:///android_asset/Sound/m.bank", 0, &bank), FMOD_OK);
    ASSERT_NE(bank, nullptr);
    int count = 0;
    bank->getEventCount(&count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(system->loadBankFile((dir.path() / "Sound" / "s.bank").c_str(), 0, &bank), FMOD_OK);
    bank->getStringCount(&count);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(log.matching("log rv_audio").empty());

    struct Case {
        const char* name;
        FMOD_RESULT code;
        const char* logPart;
    } cases[] = {
        {"file:///android_asset/Sound/missing.bank", FMOD_ERR_FILE_NOTFOUND, "Sound/missing.bank"},
        {"file:///android_asset/Sound/bad.bank", FMOD_ERR_FILE_BAD, "checksum"},
        {"file:///android_asset/Sound/m.bank", FMOD_ERR_EVENT_ALREADY_LOADED, "already loaded"},
        {"file:///android_asset/Sound/s.bank", FMOD_ERR_EVENT_ALREADY_LOADED, "already loaded"},
    };
    // The last two rows depend on the successful loads above. s.bank was loaded there by its plain
    // path and is asked for here by its asset name, so a repeat is refused however the name is
    // spelled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the single expected line belongs to this load alone.
        log.clear();
        bank = reinterpret_cast<Studio::Bank*>(1);
        EXPECT_EQ(system->loadBankFile(c.name, 0, &bank), c.code);
        EXPECT_EQ(bank, nullptr);
        const auto lines = log.matching("log rv_audio");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logPart), std::string::npos) << lines[0];
    }
    // A rejected bank leaves nothing behind.
    Studio::EventDescription* d = nullptr;
    // This event was in bad.bank, the file refused for its checksum.
    const FMOD_GUID other = rvaudio::BankWriter::guidForPath("event:/other");
    EXPECT_EQ(system->getEventByID(&other, &d), FMOD_ERR_EVENT_NOTFOUND);
    // Only the asset names went through the resolver, without their prefix; plain paths did not.
    EXPECT_EQ(asked, (std::vector<std::string>{"Sound/m.bank", "Sound/missing.bank", "Sound/bad.bank",
                                               "Sound/m.bank", "Sound/s.bank"}));
}

// The browser downloads the sample bank after the first screen: until it is beside the master
// bank, the events it holds play silence (said once each) while the master bank's own play; once
// it is there the next instance reads it and plays. A sample bank of another build is refused
// whole, with one line, and is not read again.
TEST_F(StudioSystemTest, EventsWhoseDataIsInTheSampleBankPlayOnceItArrives) {
    TempDir dir("rv_studio_samples");
    const FixtureEvent title{"event:/MX/Main Title Loop", 0.5, true};
    const std::vector<FixtureEvent> later = {{"event:/MX/Level", 0.5, true}, {"event:/SFX/HUD/RV_SFX_HUD_POS", 0.05}};
    std::vector<rvaudio::BankEvent> master = {{rvaudio::BankWriter::guidForPath(title.path), squareSound(0.5, true, 32000)}};
    std::vector<rvaudio::BankEvent> samples;
    for (const FixtureEvent& e : later) {
        auto sound = squareSound(e.seconds, e.loop, e.rate);
        // Each later event goes into both banks under the same identifier: a deferred copy in the
        // master bank, the full sound in the sample bank.
        master.push_back({rvaudio::BankWriter::guidForPath(e.path), rvaudio::BankWriter::deferredCopy(*sound)});
        samples.push_back({rvaudio::BankWriter::guidForPath(e.path), sound});
    }
    std::vector<FixtureEvent> all = later;
    all.push_back(title);
    writeFile(dir.path() / "m.bank", rvaudio::BankWriter::writeMaster(master));
    writeFile(dir.path() / "s.bank", stringsBank(all));
    // The sample bank is looked for beside the master bank, under the master's file name with
    // ".samples" added. It is deliberately not written yet.
    const std::filesystem::path sampleBank = dir.path() / "m.bank.samples";

    LogCapture log;
    auto saying = [&log](const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& line : log.matching("log rv_audio"))
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    };
    ASSERT_EQ(system->loadBankFile((dir.path() / "m.bank").c_str(), 0, nullptr), FMOD_OK);
    ASSERT_EQ(system->loadBankFile((dir.path() / "s.bank").c_str(), 0, nullptr), FMOD_OK);
    EXPECT_TRUE(log.matching("log rv_audio").empty()) << "a sample bank still on its way is no error";
    Studio::EventDescription* level = nullptr;
    ASSERT_EQ(system->getEvent("event:/MX/Level", &level), FMOD_OK);
    int ms = 0;
    level->getLength(&ms);
    // The deferred entry already carries the length, so 0.5 s reads as 500 ms before any sample
    // data exists.
    EXPECT_EQ(ms, 500);

    // Before: the title plays, the level music is silent and says so once.
    Studio::EventInstance* music = started(title.path.c_str());
    Studio::EventInstance* silent = started("event:/MX/Level");
    // A second instance of the same event, to show that the silence is reported once per event and
    // not once per start.
    started("event:/MX/Level");
    system->update();
    EXPECT_NEAR(peak(), 8000.f / 32768, 0.01);
    auto lines = saying("plays silence");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("event:/MX/Level"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("m.bank.samples"), std::string::npos) << lines[0];
    music->stop(FMOD_STUDIO_STOP_IMMEDIATE);
    silent->stop(FMOD_STUDIO_STOP_IMMEDIATE);

    // A sample bank that does not match (one sound short) is refused and never read again.
    writeFile(sampleBank, rvaudio::BankWriter::writeSamples({samples[0]}));
    log.clear();
    // Uses the event that has not yet reported its silence. The first start finds a bank with one
    // sound where the master defers two; the second must add neither another rejection nor another
    // silence line.
    started("event:/SFX/HUD/RV_SFX_HUD_POS");
    started("event:/SFX/HUD/RV_SFX_HUD_POS");
    EXPECT_EQ(saying("rejected: holds 1 sounds, its master bank 2").size(), 1u);
    EXPECT_EQ(saying("plays silence").size(), 1u);

    // A fresh system: the right sample bank, arrived after the master bank was read.
    system->release();
    SetUp();
    // The wrong bank has to go before the master bank is loaded, so that the right one really does
    // arrive later.
    std::filesystem::remove(sampleBank);
    ASSERT_EQ(system->loadBankFile((dir.path() / "m.bank").c_str(), 0, nullptr), FMOD_OK);
    ASSERT_EQ(system->loadBankFile((dir.path() / "s.bank").c_str(), 0, nullptr), FMOD_OK);
    writeFile(sampleBank, rvaudio::BankWriter::writeSamples(samples));
    log.clear();
    started("event:/SFX/HUD/RV_SFX_HUD_POS");
    system->update();
    EXPECT_NEAR(peak(), 8000.f / 32768, 0.01);
    EXPECT_TRUE(log.matching("log rv_audio").empty());
}

TEST_F(StudioSystemTest, StartedEventIsAudibleAndStoppedOneSilent) {
    loadBoth();
    system->update();
    EXPECT_EQ(peak(), 0.0f);
    Studio::EventInstance* i = started("event:/MX/Level");
    EXPECT_EQ(state(i), FMOD_STUDIO_PLAYBACK_PLAYING);
    system->update();
    EXPECT_GT(peak(), 0.2f);
    i->setVolume(0.5f);
    system->update();
    // The level is read after a second update, so the check does not depend on the new volume
    // covering the whole of the first block. Half of 0.244 is about 0.122.
    system->update();
    EXPECT_NEAR(peak(), 0.5f * 8000 / 32768, 0.01);
    i->stop(FMOD_STUDIO_STOP_IMMEDIATE);
    EXPECT_EQ(state(i), FMOD_STUDIO_PLAYBACK_STOPPED);
    system->update();
    EXPECT_EQ(peak(), 0.0f);
}

TEST_F(StudioSystemTest, OneShotStopsAtItsEndAndALoopDoesNot) {
    loadBoth();
    Studio::EventInstance* shot = started("event:/SFX/HUD/RV_SFX_HUD_POS");
    Studio::EventInstance* loop = started("event:/MX/Level");
    for (int frame = 0; frame < 2; ++frame) system->update();
    EXPECT_EQ(state(shot), FMOD_STUDIO_PLAYBACK_PLAYING);
    system->update();
    EXPECT_EQ(state(shot), FMOD_STUDIO_PLAYBACK_STOPPED);  // three frames of 1/60 s are its 0.05 s
    // With the three updates above this makes 123, or 2.05 s: four full turns of the 0.5 s loop
    // and about 50 ms into the fifth.
    for (int frame = 0; frame < 120; ++frame) system->update();
    EXPECT_EQ(state(loop), FMOD_STUDIO_PLAYBACK_PLAYING);
    int ms = -1;
    loop->getTimelinePosition(&ms);
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 500);  // wrapped, 123 frames into a 0.5 s loop
    // A stopped instance can play again from the start.
    shot->start();
    EXPECT_EQ(state(shot), FMOD_STUDIO_PLAYBACK_PLAYING);
}

TEST_F(StudioSystemTest, ReleasedInstancesFreeThemselvesOnceStopped) {
    loadBoth();
    EXPECT_EQ(alive(), 0);
    Studio::EventInstance* playing = started("event:/SFX/HUD/RV_SFX_HUD_POS");
    playing->release();
    Studio::EventInstance* idle = nullptr;
    Studio::EventDescription* d = nullptr;
    system->getEvent("event:/MX/Level", &d);
    d->createInstance(&idle);
    idle->release();
    // release() makes the handle refuse a start at once, although the instance is freed only by
    // the next update. After that update the pointer must not be used.
    EXPECT_EQ(idle->start(), FMOD_ERR_INVALID_HANDLE);
    Studio::EventInstance* kept = started("event:/SFX/HUD/RV_SFX_HUD_POS");
    EXPECT_EQ(alive(), 3);
    system->update();
    EXPECT_EQ(alive(), 2);  // the idle one went at once; the released one-shot still sounds
    // Two of these finish the three-update effect; the rest leave room for the released instance
    // to be freed.
    for (int frame = 0; frame < 5; ++frame) system->update();
    EXPECT_EQ(alive(), 1);  // it ended and went; the unreleased one stays, stopped
    EXPECT_EQ(state(kept), FMOD_STUDIO_PLAYBACK_STOPPED);
    EXPECT_EQ(kept->stop(FMOD_STUDIO_STOP_IMMEDIATE), FMOD_OK);  // harmless on an ended instance

    Studio::EventInstance* stoppedLater = started("event:/MX/Level");
    stoppedLater->release();
    // Released while playing and then stopped, this loop must go on the next update, leaving only
    // the kept instance.
    stoppedLater->stop(FMOD_STUDIO_STOP_IMMEDIATE);
    system->update();
    EXPECT_EQ(alive(), 1);
}

TEST_F(StudioSystemTest, MasterPauseSilencesAndFreezesEverything) {
    loadBoth();
    Studio::EventInstance* i = started("event:/SFX/FOLEY/RV_SFX_Block_Crack_01");
    for (int frame = 0; frame < 10; ++frame) system->update();
    int before = 0;
    i->getTimelinePosition(&before);
    uint64_t mixedBefore = 0;
    lowLevel->getMixedSamples(&mixedBefore);
    FMOD::ChannelGroup* master = nullptr;
    ASSERT_EQ(lowLevel->getMasterChannelGroup(&master), FMOD_OK);
    master->setPaused(true);
    // 100 updates are about 1.67 s, longer than the whole effect. Had it gone on under the pause
    // it would have ended, and the state check below would fail.
    for (int frame = 0; frame < 100; ++frame) system->update();
    EXPECT_EQ(peak(), 0.0f);
    int during = 0;
    i->getTimelinePosition(&during);
    EXPECT_EQ(during, before);
    uint64_t mixedDuring = 0;
    lowLevel->getMixedSamples(&mixedDuring);
    // The mixed sample count stands still during a pause, so it measures sound produced and not
    // updates made.
    EXPECT_EQ(mixedDuring, mixedBefore);
    EXPECT_EQ(state(i), FMOD_STUDIO_PLAYBACK_PLAYING);
    master->setPaused(false);
    system->update();
    EXPECT_GT(peak(), 0.0f);
    int after = 0;
    i->getTimelinePosition(&after);
    // One update is 16.7 ms; the tolerance of 1 covers rounding to whole milliseconds.
    EXPECT_NEAR(after, before + 17, 1);  // one more frame of 1/60 s
}

TEST_F(StudioSystemTest, CallsBeforeInitialiseAreRefused) {
    Studio::System* fresh = nullptr;
    ASSERT_EQ(Studio::System::create(&fresh), FMOD_OK);
    const auto master = masterBank(kEvents);
    EXPECT_EQ(fresh->loadBankMemory(reinterpret_cast<const char*>(master.data()), int(master.size()), 0, nullptr),
              FMOD_ERR_NOT_INITIALIZED);
    EXPECT_EQ(fresh->update(), FMOD_ERR_NOT_INITIALIZED);
    // The fixture's system is already initialised, so this checks the opposite mistake,
    // initialising twice.
    EXPECT_EQ(system->initialize(512, 0, 0, nullptr), FMOD_ERR_INITIALIZED);
    // TearDown releases only the fixture's system, so this one is released here.
    fresh->release();
}

}  // namespace
