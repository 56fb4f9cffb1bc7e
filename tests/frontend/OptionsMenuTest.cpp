#include "OptionsMenu.h"

#include <gtest/gtest.h>

#include "ComfortOptions.h"
#include "FMODWrapper.h"
#include "FrontendFixture.h"
#include "MainMenu.h"
#include "PlayerStats.h"
#include "SliderBar.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {

const rv::Vec2 kCredits(384, 399);
const rv::Vec2 kBack(384, 78);
const rv::Vec2 kReset(384, 268);
// Heights of the two slider centres. Both tracks are centred on x 384 and reach 210 to either
// side, so a touch at 384 + 105 is (105 + 210) / 420, or 75 percent.
constexpr float kMusicY = 798, kEffectsY = 544;
constexpr const char* kSample = "sound oneshot event:/SFX/HUD/RV_SFX_HUD_POS";

// The node lies wholly between the bottom and the top of the 1024-point screen.
bool onScreen(rv::Node* node) {
    const rv::Rect box =
        node->getNodeToWorldTransform().applyToRect(rv::Rect(rv::Vec2::ZERO, node->getContentSize()));
    return box.getMinY() >= 0.f && box.getMaxY() <= 1024.f;
}

class OptionsMenuTest : public FrontendFixture {
protected:
    // The cast is unchecked: it relies on run handing back the options screen itself, not the
    // scene around it.
    OptionsMenu* enterOptions() { return static_cast<OptionsMenu*>(run(OptionsMenu::createScene())); }
    // Reads the file afresh on each call, so a value found here was really written and not just
    // held in the stats.
    rv::ValueMap saved() const {
        return rv::FileUtils::getInstance()->getValueMapFromFile(writablePath() + PlayerStats::kSaveFileName);
    }
    // Drags a slider's knob from the middle of its track to `x` and lets go.
    void drag(float y, float x) {
        down(9, {384, y});
        move(9, {x, y});
        up(9, {x, y});
    }
    // Waits for the fade to end as well as for the name, for up to 3 simulated seconds. The result
    // has to be asserted, or the checks after it would run on the wrong screen.
    bool leaveTo(const std::string& name) {
        return runUntil([&] { return screenName() == name && !rv::Director::getInstance()->isInTransition(); }, 3.0);
    }
};

TEST_F(OptionsMenuTest, EnteringStartsTheGameMusicAndShowsTheStoredVolumes) {
    // Two different values, so that sliders wired to each other's volume would fail.
    stats()->musicVol(30);
    stats()->sfxVol(70);
    OptionsMenu* options = enterOptions();
    FMODWrapper* sound = FMODWrapper::getInstance();
    EXPECT_TRUE(sound->isGameMusicPlaying());
    EXPECT_EQ(traced("sound tracked event:/MX/Level").size(), 1u);
    EXPECT_EQ(options->getMusicSlider()->getPercent(), 30);
    EXPECT_EQ(options->getEffectsSlider()->getPercent(), 70);
    // The knob runs from -210 to 210 around the slider's centre: 30 percent gives -84 and 70
    // percent gives 84.
    EXPECT_FLOAT_EQ(options->getMusicSlider()->getKnob()->getPositionX(), -210 + 0.3f * 420);
    EXPECT_FLOAT_EQ(options->getEffectsSlider()->getKnob()->getPositionX(), -210 + 0.7f * 420);
    EXPECT_FLOAT_EQ(options->getMusicSlider()->getPositionY(), kMusicY);
    EXPECT_FLOAT_EQ(options->getEffectsSlider()->getPositionY(), kEffectsY);
    // Applying the stored values already went through the slider callbacks.
    EXPECT_FLOAT_EQ(sound->getMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound->getSFXVolume(), 0.7f);
}

TEST_F(OptionsMenuTest, OutOfRangeStoredVolumesAreClampedOnTheSliders) {
    stats()->musicVol(250);
    stats()->sfxVol(-4);
    OptionsMenu* options = enterOptions();
    EXPECT_EQ(options->getMusicSlider()->getPercent(), 100);
    EXPECT_EQ(options->getEffectsSlider()->getPercent(), 0);
    // The clamped value also goes back into the stats through the slider callback, so 250 becomes
    // 100 and -4 becomes 0 there too.
    EXPECT_EQ(stats()->musicVol(), 100);
    EXPECT_EQ(stats()->sfxVol(), 0);
}

// The two cases pair a different slider with a different exit, which covers both volumes and both
// buttons in two runs.
TEST_F(OptionsMenuTest, AVolumeChangedIsSavedOnLeavingEitherWayAndShownOnReturn) {
    struct Case {
        const char* name;
        float sliderY;
        rv::Vec2 button;
        const char* next;
        const char* key;
    };
    for (const Case& c : {Case{"music, back", kMusicY, kBack, "MainMenu", "musicVol"},
                          Case{"effects, credits", kEffectsY, kCredits, "CreditsScreen", "sfxVol"}}) {
        SCOPED_TRACE(c.name);
        rv::Director::getInstance()->reset();
        stats()->musicVol(50);
        stats()->sfxVol(50);
        OptionsMenu* options = enterOptions();
        SliderBar* slider = c.sliderY == kMusicY ? options->getMusicSlider() : options->getEffectsSlider();

        // Far beyond the left end of the track, so the percentage is clamped to 0. The start value
        // of 50 makes that a real change.
        drag(c.sliderY, -2000);
        EXPECT_EQ(slider->getPercent(), 0);
        EXPECT_EQ(c.sliderY == kMusicY ? stats()->musicVol() : stats()->sfxVol(), 0);
        FMODWrapper* sound = FMODWrapper::getInstance();
        EXPECT_FLOAT_EQ(c.sliderY == kMusicY ? sound->getMusicVolume() : sound->getSFXVolume(), 0.f);

        tap({c.button});
        ASSERT_TRUE(leaveTo(c.next));
        ASSERT_TRUE(saved().contains(c.key));
        EXPECT_EQ(saved().at(c.key).asInt(), 0);

        // The next visit reads what was saved.
        stats()->musicVol(77);
        stats()->sfxVol(77);
        stats()->LoadPlayerData();
        rv::Director::getInstance()->reset();
        options = enterOptions();
        slider = c.sliderY == kMusicY ? options->getMusicSlider() : options->getEffectsSlider();
        EXPECT_EQ(slider->getPercent(), 0);
        EXPECT_FLOAT_EQ(slider->getKnob()->getPositionX(), -210);
    }
}

TEST_F(OptionsMenuTest, ReleasingTheEffectsSliderPlaysTheSample) {
    OptionsMenu* options = enterOptions();
    // Local x 60 would be 64 percent if a press set the value. The expected 50 shows that a press
    // and release without a move leaves it alone, yet still plays the sample.
    down(5, {384 + 60, kEffectsY});
    up(5, {384 + 60, kEffectsY});
    EXPECT_EQ(options->getEffectsSlider()->getPercent(), 50);
    EXPECT_EQ(traced(kSample).size(), 1u);
    drag(kEffectsY, 384 + 105);
    EXPECT_EQ(options->getEffectsSlider()->getPercent(), 75);
    EXPECT_EQ(traced(kSample).size(), 2u);
    // The music slider has no sample.
    drag(kMusicY, 384 + 105);
    EXPECT_EQ(options->getMusicSlider()->getPercent(), 75);
    EXPECT_EQ(traced(kSample).size(), 2u);
}

TEST_F(OptionsMenuTest, ResetTutorialsThenANewGameShowsTheSingleTapLesson) {
    OptionsMenu* options = enterOptions();
    traceLines.clear();
    tap({kReset});
    // The press is answered with the sound and a note that goes again by itself.
    EXPECT_EQ(traced(kSample).size(), 1u);
    // The cast gives null both when no child has the tag and when that child is not a label. The
    // pointer is not used after the second press, which replaces the note.
    auto* note = dynamic_cast<rv::Label*>(options->getChildByTag(OptionsMenu::kResetNoteTag));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), OptionsMenu::kResetNote);
    tap({kReset});
    EXPECT_EQ(traced(kSample).size(), 2u);
    int notes = 0;
    // Adds 1 for each child with the tag. A lookup by tag would return one note and hide a
    // duplicate.
    for (rv::Node* child : options->getChildren()) notes += child->getTag() == OptionsMenu::kResetNoteTag;
    EXPECT_EQ(notes, 1) << "a second press replaces the note";
    // The extra half second lets the note's removal finish before the check.
    runFor(OptionsMenu::kResetNoteSeconds + 0.5);
    EXPECT_EQ(options->getChildByTag(OptionsMenu::kResetNoteTag), nullptr);
    EXPECT_TRUE(stats()->tutorialsActive());
    EXPECT_TRUE(stats()->showSingleClickTutorial());
    EXPECT_TRUE(stats()->showDoubleClickTutorial());
    EXPECT_TRUE(stats()->showCoinClickTutorial());
    EXPECT_EQ(screenName(), "OptionsMenu");

    tap({kBack});
    ASSERT_TRUE(leaveTo("MainMenu"));
    const rv::ValueMap file = saved();
    for (const char* key : {"tutorialsActive", "showSingleClickTutorial", "showDoubleClickTutorial", "showCoinClickTutorial"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(file.contains(key));
        EXPECT_TRUE(file.at(key).asBool());
    }

    // Works out at y 358.4, in the main menu that is now running.
    tap({{384, 512 - 0.15f * 1024}});  // Start
    // Stops at the first state line, so the check below sees the state in which the new game
    // begins.
    ASSERT_TRUE(runUntil([&] { return !traced("state").empty(); }, 10.0));
    EXPECT_EQ(traced("state 9 TUTORIAL_SINGLE").size(), 1u);
}

TEST_F(OptionsMenuTest, CreditsAndBackFadeAndOnlyTheFirstTapCounts) {
    struct Case {
        rv::Vec2 first, second;
        const char* next;
    };
    for (const Case& c : {Case{kCredits, kBack, "CreditsScreen"}, Case{kBack, kCredits, "MainMenu"}}) {
        SCOPED_TRACE(c.next);
        rv::Director::getInstance()->reset();
        traceLines.clear();
        enterOptions();
        tap({c.first});
        // Taken after the first tap, so the measured time is the fade alone. The tolerance of 2.5
        // frames covers the steps spent in tapping and polling.
        const double pressed = now();
        tap({c.second});
        ASSERT_TRUE(leaveTo(c.next));
        EXPECT_NEAR(now() - pressed, OptionsMenu::kFadeSeconds, 2.5 * kFrame);
        // Runs on past the fade, so that a second scene change started by the later tap would have
        // time to show up.
        runFor(1.5);
        EXPECT_EQ(screenName(), c.next);
        // One line for entering the options and one for the screen after it; a third would mean
        // the second tap had counted.
        EXPECT_EQ(traced("scene").size(), 2u);
        EXPECT_EQ(traced("save").size(), 1u);
    }
}

// Escape / the back key: the same way out as the back button, saved, once however often pressed;
// and a screen already fading out (to the credits) no longer answers it.
TEST_F(OptionsMenuTest, TheBackEventLeavesLikeTheBackButton) {
    rv::EventDispatcher* events = rv::Director::getInstance()->getEventDispatcher();
    struct Case {
        bool creditsFirst;
        const char* next;
    };
    for (const Case& c : {Case{false, "MainMenu"}, Case{true, "CreditsScreen"}}) {
        SCOPED_TRACE(c.next);
        rv::Director::getInstance()->reset();
        traceLines.clear();
        enterOptions();
        // Set straight in the stats, past the slider, so 17 reaches the file only if leaving saves
        // the current stats.
        stats()->musicVol(17);
        if (c.creditsFirst) tap({kCredits});
        const double pressed = now();
        // Two events within one frame and a third after it: repeats must be ignored both before
        // the fade has advanced and while it runs.
        events->dispatchCustomEvent(rv::Application::kBackEvent);
        events->dispatchCustomEvent(rv::Application::kBackEvent);
        frame();
        events->dispatchCustomEvent(rv::Application::kBackEvent);
        ASSERT_TRUE(leaveTo(c.next));
        EXPECT_NEAR(now() - pressed, OptionsMenu::kFadeSeconds, 2.5 * kFrame);
        runFor(1.5);
        EXPECT_EQ(screenName(), c.next);
        EXPECT_EQ(traced("scene").size(), 2u);
        EXPECT_EQ(saved().at("musicVol").asInt(), 17);
        // The options stopped listening when they went; only the credits listen now.
        EXPECT_EQ(events->hasEventListener(rv::Application::kBackEvent), c.creditsFirst);
    }
}

// Keys: the focus starts on the music, LEFT / RIGHT move a knob five steps of the hundred (the
// first key only shows where the focus is), and letting go of the effects knob plays the sample
// as letting go of a drag does.
TEST_F(OptionsMenuTest, KeysMoveTheSlidersAndTheEffectsSampleComesOnTheRelease) {
    OptionsMenu* options = enterOptions();
    runFor(OptionsMenu::kFadeSeconds);
    EXPECT_EQ(traced("focus OptionsMenu Music").size(), 1u);
    key("Right");
    EXPECT_EQ(options->getMusicSlider()->getPercent(), 50);
    key("Right");
    key("D");
    EXPECT_EQ(options->getMusicSlider()->getPercent(), 60);
    EXPECT_EQ(stats()->musicVol(), 60);
    EXPECT_TRUE(traced(kSample).empty()) << "the music has no sample";
    key("Down");
    key("Left");
    key("dpleft", true);
    EXPECT_EQ(options->getEffectsSlider()->getPercent(), 40);
    EXPECT_EQ(stats()->sfxVol(), 40);
    EXPECT_EQ(traced(kSample).size(), 2u) << "one sample for each knob let go";
}

// Below the back button, out of view as the screen opens: the comfort settings. The focus brings
// them into view and back out; each press changes its setting and writes the settings file at
// once, and the save file keeps its 41 keys.
TEST_F(OptionsMenuTest, TheComfortSettingsScrollIntoViewAndAreSavedAtOnce) {
    OptionsMenu* options = enterOptions();
    runFor(OptionsMenu::kFadeSeconds);
    ComfortOptions* comfort = options->getComfort();
    ASSERT_NE(comfort, nullptr);
    EXPECT_EQ(options->getScroll(), 0.f);
    EXPECT_FALSE(onScreen(comfort->getReducedMotionButton()));
    key("Down");  // shows the focus
    for (const char* to : {"Effects", "Credits", "ResetTutorials", "Back", "ReducedMotion"}) {
        key("Down");
        EXPECT_EQ(traced(std::string("focus OptionsMenu ") + to).size(), 1u) << to;
    }
    runFor(0.5);
    EXPECT_GT(options->getScroll(), 0.f);
    EXPECT_TRUE(onScreen(comfort->getReducedMotionButton()));

    key("Return");
    EXPECT_TRUE(stats()->settings().reducedMotion());
    EXPECT_EQ(ComfortOptions::wordsOf(comfort->getReducedMotionButton()), "Reduced motion: On");
    EXPECT_EQ(traced(kSample).size(), 1u) << "the press is answered";
    const std::string settingsFile = writablePath() + PlayerSettings::kFileName;
    EXPECT_TRUE(rv::FileUtils::getInstance()->getValueMapFromFile(settingsFile).at("reducedMotion").asBool());

    // The pair window steps up with RIGHT and stops at the top; a press goes round.
    key("Down");
    for (int expected : {1000, 1500, 1500}) {
        key("Right");
        EXPECT_EQ(stats()->settings().pairWindowMs(), expected);
    }
    EXPECT_EQ(ComfortOptions::wordsOf(comfort->getPairWindowButton()), "Pair window: 1500 ms");
    key("Left");
    EXPECT_EQ(stats()->settings().pairWindowMs(), 1000);
    key("Return");
    key("Return");
    EXPECT_EQ(stats()->settings().pairWindowMs(), 750);
    const rv::ValueMap written = rv::FileUtils::getInstance()->getValueMapFromFile(settingsFile);
    EXPECT_EQ(written.at("pairWindowMs").asInt(), 750);

    // Back up: as soon as the focus is on what the screen shows as it opens, the screen is as it
    // opened (with less motion on, at once).
    key("Up");
    key("Up");
    EXPECT_EQ(traced("focus OptionsMenu Back").size(), 2u);
    EXPECT_EQ(options->getScroll(), 0.f);
    EXPECT_FLOAT_EQ(options->getMusicSlider()->getParent()->getPositionY(), 0.f);
    key("Escape");
    ASSERT_TRUE(leaveTo("MainMenu"));
    EXPECT_EQ(saved().size(), 41u);
    EXPECT_FALSE(saved().count("reducedMotion"));
}

// Without keys: the round button in the corner scrolls down to the comfort settings and back,
// and a drag that begins on the wall scrolls, while a drag on a knob only moves the knob.
TEST_F(OptionsMenuTest, TheCornerButtonAndADragOnTheWallScroll) {
    OptionsMenu* options = enterOptions();
    runFor(OptionsMenu::kFadeSeconds);
    rv::MenuItemImage* more = options->getMoreButton();
    ASSERT_NE(more, nullptr);
    tap({more->getPosition()});
    EXPECT_EQ(options->getScroll(), options->getMaxScroll());
    runFor(0.5);
    EXPECT_TRUE(onScreen(options->getComfort()->getPairWindowButton()));
    tap({more->getPosition()});
    EXPECT_EQ(options->getScroll(), 0.f);
    runFor(0.5);

    drag(kMusicY, 384 + 105);
    EXPECT_EQ(options->getMusicSlider()->getPercent(), 75);
    EXPECT_EQ(options->getScroll(), 0.f) << "the knob's drag scrolls nothing";
    down(6, {60, 300});
    move(6, {60, 420});
    up(6, {60, 420});
    EXPECT_EQ(options->getScroll(), 120.f);
    down(6, {60, 300});
    move(6, {60, 2000});
    up(6, {60, 2000});
    EXPECT_EQ(options->getScroll(), options->getMaxScroll()) << "no further than the last setting";
}

}  // namespace
