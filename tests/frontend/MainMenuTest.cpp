/*
 * Checks the main menu from the intro video to the change to the next screen, on the fixture's
 * simulated clock. A test sets the stats and the intro flag, enters the menu, which reads them as
 * it builds its contents, then taps or presses keys and looks at nodes, stats and trace lines.
 * Buttons are hit at fixed design points, so the constants have to follow the layout. Loops that
 * count trace lines reset the director and clear the lines for each case, since both would
 * otherwise carry over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FMODWrapper.h"
#include "FrontendFixture.h"
#include "MainMenu.h"
#include "MenuScene.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/VideoPlayer.h"

namespace {

// Button centres on the 768 x 1024 screen: (cx, cy - k h).
const rv::Vec2 kStart(384, 512 - 0.15f * 1024);
// In numbers, Start is at y 358.4, this one at 276.48 and Options at 194.56, so neighbours are
// 81.92 apart.
const rv::Vec2 kRelics(384, 512 - 0.23f * 1024);
const rv::Vec2 kOptions(384, 512 - 0.31f * 1024);
// Seconds from the press of a button until the next screen runs: the door's slide, then the zoom.
// Tests add their own margin.
constexpr double kDoorAndZoom = 2.25;

// Both ends are included and the direction follows from their order: 1 to 5 gives five names, 5 to
// 0 gives six, counting down. Equal ends give one name. The format needs exactly one int
// conversion, and a name over 63 characters would be cut.
std::vector<std::string> names(const char* format, int from, int to) {
    std::vector<std::string> out;
    char name[64];
    for (int i = from;; i += from <= to ? 1 : -1) {
        std::snprintf(name, sizeof name, format, i);
        out.push_back(name);
        if (i == to) break;
    }
    return out;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class MainMenuTest : public FrontendFixture {
protected:
    // The cast is unchecked, so this suits a director without a running scene. With one running,
    // run() may hand back the layer of the old screen.
    MainMenu* enterMenu() { return static_cast<MainMenu*>(run(MainMenu::createScene())); }
    // Counts the starts since traceLines was last cleared; it doesn't tell whether the music is
    // still playing.
    size_t titleMusicStarts() const { return traced("sound tracked event:/MX/Main Title Loop").size(); }
    // Null once the menu has removed the player, which is how the tests see that the intro is
    // gone.
    static rv::VideoPlayer* video(MainMenu* menu) {
        return static_cast<rv::VideoPlayer*>(menu->getChildByTag(MainMenu::kIntroVideoTag));
    }
    // The frame a sprite shows in the middle of each of `count` slots of `delay` seconds,
    // starting now (the animation runs from the next frame on).
    std::vector<rv::SpriteFrame*> framesShown(rv::Sprite* sprite, int count, float delay) {
        std::vector<rv::SpriteFrame*> out;
        const double start = now();
        // With a delay of 0.08 the samples fall at 0.04, 0.12, 0.20 s and so on, half a slot from
        // each change, so an overshoot of up to one frame (0.017 s) still reads the right picture.
        // Each target is counted from the start, so overshoots don't add up.
        for (int i = 0; i < count; ++i) {
            while (now() < start + (i + 0.5) * delay) frame();
            out.push_back(sprite->getSpriteFrame());
        }
        return out;
    }
    static std::vector<rv::SpriteFrame*> framesNamed(const std::vector<std::string>& names) {
        std::vector<rv::SpriteFrame*> out;
        for (const auto& n : names) out.push_back(rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(n));
        return out;
    }
    // Compares frame pointers, so it finds a sprite by what it shows at this moment. Once an
    // animation has moved on, the same name no longer finds it. Only direct children are searched,
    // and the first match wins.
    static rv::Sprite* childShowing(rv::Node* parent, const std::string& frameName) {
        rv::SpriteFrame* f = rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        for (rv::Node* child : parent->getChildren())
            if (auto* s = dynamic_cast<rv::Sprite*>(child); s && s->getSpriteFrame() == f) return s;
        return nullptr;
    }
};

TEST_F(MainMenuTest, IntroVideoEndsExactlyOnceHoweverItEnds) {
    // Each case carries the action that brings the intro to its end; the checks after it are the
    // same for all three.
    struct Case {
        const char* name;
        std::function<void(rv::VideoPlayer*)> end;
    };
    const Case cases[] = {
        {"played to the end", [this](rv::VideoPlayer* v) {
             ASSERT_TRUE(runUntil([v] { return !v->isPlaying(); }, 10.0));
             EXPECT_GE(now(), 3.5 - 1e-3);  // the generated intro lasts 3.5 s
         }},
        {"touched", [this](rv::VideoPlayer*) { tap({{384, 512}}); }},
        {"paused", [](rv::VideoPlayer* v) { v->pause(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rv::Director::getInstance()->reset();
        traceLines.clear();
        MainMenu::_introVideoHasPlayed = false;
        MainMenu* menu = enterMenu();
        // The menu drops the player when the intro ends. This reference keeps it alive for the
        // calls made on it afterwards.
        rv::RefPtr<rv::VideoPlayer> player(video(menu));
        ASSERT_TRUE(player);
        runFor(0.5);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_FALSE(menu->hasContents());
        EXPECT_EQ(menu->getMenu(), nullptr);
        EXPECT_EQ(titleMusicStarts(), 0u);

        // For the pause no frame runs between the call and the checks below, so the menu has to
        // build its contents and start the music within the player's report itself.
        c.end(player.get());
        EXPECT_TRUE(MainMenu::_introVideoHasPlayed);
        EXPECT_EQ(video(menu), nullptr);
        EXPECT_TRUE(menu->hasContents());
        ASSERT_NE(menu->getMenu(), nullptr);
        EXPECT_TRUE(menu->getMenu()->isVisible());
        EXPECT_EQ(titleMusicStarts(), 1u);

        // The player's later reports are not taken for another ending.
        MainMenu::_introVideoHasPlayed = false;
        // With the flag just lowered, a report mistaken for a second ending would show by raising
        // it again or by a second start of the title music.
        player->play();
        player->stop();
        EXPECT_FALSE(MainMenu::_introVideoHasPlayed);
        MainMenu::_introVideoHasPlayed = true;
        EXPECT_EQ(titleMusicStarts(), 1u);
    }
}

// Keys: Return on the intro ends it as a touch does; the focus waits on Start, so the next Return
// presses Start at once; the arrows reach the other buttons.
TEST_F(MainMenuTest, ReturnSkipsTheIntroAndThenPressesStartAtOnce) {
    struct Case {
        std::vector<const char*> keys;  // after the intro
        bool pad;
        const char* next;
    };
    // The number of steps down picks the button: none stays on Start, one reaches the relics, two
    // the options. The last case does it with pad buttons.
    const Case cases[] = {
        {{"Return"}, false, "GameLayer"},
        {{"Down", "Return"}, false, "IdolRoom"},
        {{"dpdown", "dpdown", "a"}, true, "OptionsMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        rv::Director::getInstance()->reset();
        traceLines.clear();
        MainMenu::_introVideoHasPlayed = false;
        MainMenu* menu = enterMenu();
        runFor(0.5);
        key(c.pad ? "a" : "Return", c.pad);
        EXPECT_TRUE(menu->hasContents()) << "the intro gave way to the key";
        // The focus line has to be there before any arrow is pressed: the key that ends the intro
        // also puts the focus on Start.
        EXPECT_EQ(traced("focus MainMenu Start").size(), 1u);
        for (const char* k : c.keys) key(k, c.pad);
        // A press hides the menu at once, long before the next screen appears, so this tells a
        // press from a mere move of the focus.
        EXPECT_FALSE(menu->getMenu()->isVisible()) << "a button was pressed";
        ASSERT_TRUE(runUntil([&] { return screenName() == c.next; }, kDoorAndZoom + 0.5));
        // No touch in the trace: the keys reached the buttons without being turned into taps.
        EXPECT_TRUE(traced("touch").empty());
    }
}

TEST_F(MainMenuTest, LaterVisitsSkipTheVideo) {
    MainMenu::_introVideoHasPlayed = true;
    MainMenu* menu = enterMenu();
    EXPECT_EQ(video(menu), nullptr);
    EXPECT_TRUE(menu->hasContents());
    ASSERT_NE(menu->getMenu(), nullptr);
    EXPECT_EQ(titleMusicStarts(), 1u);
    // The scene forwards onResume; the contents are built only once.
    const size_t children = menu->getChildren().size();
    // A second resume on a menu that is already built. The cast holds because the running scene is
    // the menu's own and not a transition.
    static_cast<MenuScene*>(rv::Director::getInstance()->getRunningScene())->onResume();
    EXPECT_EQ(menu->getChildren().size(), children);
    EXPECT_EQ(titleMusicStarts(), 1u);
}

TEST_F(MainMenuTest, EnteringStopsTheGameMusicAndLeavingStopsTheTitleMusic) {
    FMODWrapper* sound = FMODWrapper::getInstance();
    sound->PlayGameMusic();
    // Without music playing beforehand, the check after entering would prove nothing.
    ASSERT_TRUE(sound->isGameMusicPlaying());
    MainMenu* menu = enterMenu();
    EXPECT_FALSE(sound->isGameMusicPlaying());
    const int slot = menu->getTitleMusicIndex();
    // Checked before the index is used: a negative slot cast to size_t would become a huge index.
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(sound->getEventInstances()[size_t(slot)]->inUse);
    traceLines.clear();
    // Resetting the director takes the running menu down, which stands here for leaving it. The
    // slot was read earlier because the menu can't be asked afterwards.
    rv::Director::getInstance()->reset();
    EXPECT_EQ(traced("stop " + std::to_string(slot)).size(), 1u);
    EXPECT_FALSE(sound->getEventInstances()[size_t(slot)]->inUse);
}

TEST_F(MainMenuTest, MenuAppliesTheStoredVolumes) {
    // Stored as percentages and handed to the sound service as fractions: 20 becomes 0.2. They are
    // set before entering, because entering is what applies them.
    stats()->musicVol(20);
    stats()->sfxVol(80);
    enterMenu();
    EXPECT_FLOAT_EQ(FMODWrapper::getInstance()->getMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(FMODWrapper::getInstance()->getSFXVolume(), 0.8f);
}

TEST_F(MainMenuTest, AButtonHidesTheMenuSlidesTheDoorZoomsAndIgnoresFurtherTaps) {
    stats()->currentDifficultyLevel(7);  // Start would reset it
    // Enough coins, with no idol owned after SetUp, for the relics glow to exist, so that its
    // hiding can be checked.
    stats()->numberOfCoinsCollected(1000000);
    MainMenu* menu = enterMenu();
    ASSERT_NE(menu->getRelicsGlow(), nullptr);
    const rv::Vec2 door = menu->getDoor()->getPosition();

    tap({kOptions});
    // Read after tap(), which runs a frame between touch and release, so the durations below count
    // from the release.
    const double pressed = now();
    EXPECT_FALSE(menu->getMenu()->isVisible());
    EXPECT_FALSE(menu->getRelicsGlow()->isVisible());
    // Hiding alone would leave the pulse running; its actions have to be stopped as well.
    EXPECT_EQ(menu->getRelicsGlow()->getNumberOfRunningActions(), 0);

    // These land while the door is sliding. A Start that got through would set the level to 0, and
    // any extra press could add a scene line to the trace counted at the end.
    tap({kStart});
    tap({kRelics});
    tap({kOptions});
    EXPECT_EQ(stats()->currentDifficultyLevel(), 7);

    ASSERT_TRUE(runUntil([&] { return menu->getDoor()->getPositionY() >= door.y + 1024 - 0.01f; }, 2.0));
    EXPECT_NEAR(now() - pressed, MainMenu::kDoorSeconds, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(menu->getDoor()->getPositionX(), door.x);
    // Still nearly unscaled when the door arrives: the zoom follows the slide and doesn't overlap
    // it.
    EXPECT_LT(menu->getScale(), 1.05f);
    runFor(0.5);
    // Halfway through the zoom: it grows about the centre of the screen, which stays put.
    EXPECT_GT(menu->getScale(), 1.5f);
    EXPECT_LT(menu->getScale(), 2.5f);
    const rv::Vec2 centre = menu->convertToWorldSpace(menu->convertToNodeSpace({384, 512}));
    EXPECT_NEAR(centre.x, 384, 0.01);
    EXPECT_NEAR(centre.y, 512, 0.01);
    EXPECT_EQ(screenName(), "MainMenu");

    ASSERT_TRUE(runUntil([] { return screenName() != "MainMenu"; }, 2.0));
    // The allowance is wider than for the door alone because two timed steps and the scene change
    // can each round up to a frame.
    EXPECT_NEAR(now() - pressed, kDoorAndZoom, 2.5 * kFrame);
    EXPECT_EQ(screenName(), "OptionsMenu");
    EXPECT_EQ(traced("scene OptionsMenu").size(), 1u);
    runFor(1.0);
    EXPECT_EQ(traced("scene").size(), 2u);  // the menu, then the options, nothing after
    EXPECT_EQ(stats()->currentDifficultyLevel(), 7);
}

TEST_F(MainMenuTest, StartCopiesTheIdolFlagsAndChoosesTheStartingLevel) {
    for (bool hippo : {false, true}) {
        SCOPED_TRACE(hippo ? "Hippo active" : "no Hippo");
        rv::Director::getInstance()->reset();
        traceLines.clear();
        // Idols 2 and 5 are active but not marked as active at play start, and idol 3, say, the
        // other way round, so the two flags can agree only if Start copies them.
        for (int i = 0; i < kIdolCount; ++i) {
            stats()->idols[size_t(i)].active = (i == 2 || i == 5);
            stats()->idols[size_t(i)].activeAtPlayStart = !stats()->idols[size_t(i)].active;
        }
        // This idol alone decides the starting level here: 3 with it, 0 without.
        stats()->idols[7].active = hippo;
        stats()->newIdolWasShown(true);
        // Neither of the expected results, so 0 and 3 both prove that Start wrote the level.
        stats()->currentDifficultyLevel(5);
        enterMenu();

        tap({kStart});
        // Checked right after the tap: the flags and the level are settled at the press, not when
        // the game screen opens two seconds later.
        for (const PlayerStats::IDOL& idol : stats()->idols) EXPECT_EQ(idol.activeAtPlayStart, idol.active);
        EXPECT_FALSE(stats()->newIdolWasShown());
        EXPECT_EQ(stats()->currentDifficultyLevel(), hippo ? 3 : 0);

        ASSERT_TRUE(runUntil([] { return screenName() == "GameLayer"; }, kDoorAndZoom + 0.2));
        EXPECT_EQ(traced("scene GameLayer").size(), 1u);
    }
}

TEST_F(MainMenuTest, RelicsGlowOnlyWhenAnIdolWasAffordableWhenTheMenuWasBuilt) {
    // The price of the second idol in price order is the boundary: exactly that many coins light
    // the glow, one fewer doesn't, even if the cheapest idol could be bought.
    const int second = stats()->sortedIdols.at(1)->cost;
    struct Case {
        const char* name;
        int coins;
        bool allOwned;
        bool glow;
    };
    for (const Case& c : {Case{"second-cheapest affordable", second, false, true},
                          Case{"one coin short", second - 1, false, false},
                          Case{"everything affordable but owned", 1000000, true, false}}) {
        SCOPED_TRACE(c.name);
        rv::Director::getInstance()->reset();
        stats()->numberOfCoinsCollected(c.coins);
        // Here available means already owned, and an owned idol doesn't count as affordable
        // however many coins there are.
        for (PlayerStats::IDOL& idol : stats()->idols) idol.available = c.allOwned;
        MainMenu* menu = enterMenu();
        rv::Node* glow = menu->getChildByTag(MainMenu::kRelicsGlowTag);
        EXPECT_EQ(glow != nullptr, c.glow);
        // Both ways to the glow have to agree, also when there is none and both are null.
        EXPECT_EQ(menu->getRelicsGlow(), glow);
        if (glow) {
            EXPECT_EQ(glow->getPosition(), kRelics);
            runFor(0.25);
            // A fade from 0 to 255 in half a second stands at 127.5 after 0.25 s. One frame
            // changes it by 8.5, so a leeway of 2 also pins the timing to the frame.
            EXPECT_NEAR(glow->getOpacity(), 128, 2);
            runFor(0.25);
            EXPECT_NEAR(glow->getOpacity(), 255, 2);
        }
        // Affordability changing while the menu is open changes nothing.
        stats()->numberOfCoinsCollected(c.glow ? 0 : 1000000);
        // Together with the coins this turns each case round: the glowing menu can afford nothing
        // now, and the other two could buy an idol. The glow still stays as it was built.
        for (PlayerStats::IDOL& idol : stats()->idols) idol.available = false;
        runFor(1.0);
        EXPECT_EQ(menu->getChildByTag(MainMenu::kRelicsGlowTag) != nullptr, c.glow);
    }
}

TEST_F(MainMenuTest, SceneryPlaysItsFrameLists) {
    MainMenu* menu = enterMenu();
    rv::AnimationCache* cache = rv::AnimationCache::getInstance();
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        float delay;
    };
    const Case plants[] = {
        {MainMenu::kRightPlantAnimation,
         concat({names("mainMenuPlantRight%02d.png", 1, 5), names("mainMenuPlantRight%02d.png", 5, 0),
                 std::vector<std::string>(8, "mainMenuPlantRight00.png")}),
         0.12f},
        {MainMenu::kLeftPlantAnimation,
         concat({std::vector<std::string>(8, "06_LPMG_00 copy.png"), names("06_LPMG_%02d copy.png", 1, 10),
                 names("06_LPMG_%02d copy.png", 10, 0), std::vector<std::string>(8, "06_LPMG_00 copy.png")}),
         0.06f},
    };
    // Right plant: 5 up, 6 down and 8 at rest make 19. Left plant: 8 at rest, 10 up, 11 down and 8
    // at rest make 37. The frame at the turn is listed twice in both.
    ASSERT_EQ(plants[0].frames.size(), 19u);
    ASSERT_EQ(plants[1].frames.size(), 37u);
    for (const Case& c : plants) {
        SCOPED_TRACE(c.name);
        rv::Animation* anim = cache->getAnimation(c.name);
        ASSERT_NE(anim, nullptr);
        EXPECT_FLOAT_EQ(anim->getDelayPerUnit(), c.delay);
        std::vector<rv::SpriteFrame*> frames;
        for (const auto& f : anim->getFrames()) frames.push_back(f.spriteFrame.get());
        EXPECT_EQ(frames, framesNamed(c.frames));
    }

    // The vines and the light loop for ever: watch what they show, two rounds each.
    // Made on "vine00.png"; the loop shows its first frame at once.
    rv::Sprite* vines = childShowing(menu, "vine01.png");
    rv::Sprite* light = childShowing(menu, "03_FGL_00.png");
    ASSERT_NE(vines, nullptr);
    ASSERT_NE(light, nullptr);
    // The turn shows frame 11 twice, and the seam between two rounds shows frame 01 twice, which
    // gives 22 slots a round and not 20.
    const auto vineRound = concat({names("vine%02d.png", 1, 11), names("vine%02d.png", 11, 1)});
    ASSERT_EQ(vineRound.size(), 22u);
    EXPECT_EQ(framesShown(vines, 44, 0.08f), framesNamed(concat({vineRound, vineRound})));

    // Watching the vines took about 3.5 s, in which the light moved on. A new menu starts it at
    // its first frame again, and the old sprite pointers must not be used after the reset.
    rv::Director::getInstance()->reset();
    menu = enterMenu();
    light = childShowing(menu, "03_FGL_00.png");
    const auto lightRound = names("03_FGL_%02d.png", 0, 24);
    EXPECT_EQ(framesShown(light, 50, 0.1f), framesNamed(concat({lightRound, lightRound})));
}

TEST_F(MainMenuTest, EachPlantReplaysAtItsOwnRandomInterval) {
    MainMenu* menu = enterMenu();
    struct Plant {
        rv::Sprite* sprite;
        double firstReplay;
        std::vector<double> starts;
        bool wasRunning = true;  // played once as the menu is built
    };
    // The first replay comes at a fixed time for each plant; only the later ones are random.
    Plant plants[] = {{menu->getRightPlant(), 2.5, {}}, {menu->getLeftPlant(), 3.8, {}}};
    for (Plant& p : plants) EXPECT_EQ(p.sprite->getNumberOfRunningActions(), 1);
    const double t0 = now();
    while (now() - t0 < 90.0) {
        frame();
        for (Plant& p : plants) {
            const bool running = p.sprite->getNumberOfRunningActions() > 0;
            // A start is a change from idle to running. One play lasts 19 x 0.12 = 2.28 s or 37 x
            // 0.06 = 2.22 s, less than the shortest gap of 2.5 s, so there is an idle spell in
            // between for this to see.
            if (running && !p.wasRunning) p.starts.push_back(now() - t0);
            p.wasRunning = running;
        }
    }
    for (const Plant& p : plants) {
        // Even at the longest gaps the slower plant gets there: 3.8 s and then 11 gaps of 7.5 s
        // put the twelfth start at 86.3 s, within the 90 s watched.
        ASSERT_GE(p.starts.size(), 12u);
        EXPECT_NEAR(p.starts[0], p.firstReplay, 1.5 * kFrame);
        std::vector<double> gaps;
        for (size_t i = 1; i < p.starts.size(); ++i) gaps.push_back(p.starts[i] - p.starts[i - 1]);
        for (double g : gaps) {
            // Starts are noticed only at whole frames, so a gap can look slightly shorter or
            // longer than the interval drawn.
            EXPECT_GE(g, 2.5 - 1.5 * kFrame);
            EXPECT_LE(g, 7.5 + 1.5 * kFrame);
        }
        // Drawn anew each time: not one fixed interval.
        EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()) - *std::min_element(gaps.begin(), gaps.end()), 1.0);
    }
}

// The best run on the menu, carved on the door just over Start once there is one; it rises with
// the door.
TEST_F(MainMenuTest, TheBestRunStandsOverStartOnceThereIsOne) {
    struct Case {
        int boards, gold;
        const char* line;  // "" for none
    };
    // No boards means no line at all, no gold drops the second half, and a single board takes the
    // singular.
    const Case cases[] = {{0, 0, ""}, {12, 0, "Best: 12 boards"}, {1, 340, "Best: 1 board, 340 gold"}};
    MainMenu::_introVideoHasPlayed = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        stats()->settings().bestBoards(c.boards);
        stats()->settings().bestGold(c.gold);
        // A new menu each time, in place of the last one once the frame is over.
        enterMenu();
        frame();
        auto* menu = dynamic_cast<MainMenu*>(screen());
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->hasContents());
        // Looked up as a child of the door, which is what makes the line rise with it.
        auto* line = dynamic_cast<rv::Label*>(menu->getDoor()->getChildByTag(MainMenu::kBestRunTag));
        if (!*c.line) {
            EXPECT_EQ(line, nullptr);
            continue;
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getString(), c.line);
        // The label's box is in the door's space and has to be brought to the screen. Start's box
        // below is used as it is, which fits as long as the menu node lies unscaled at the origin
        // and Start is its first child.
        const rv::Rect box = menu->getDoor()->getNodeToWorldTransform().applyToRect(line->getBoundingBox());
        const rv::Rect start = menu->getMenu()->getChildren().front()->getBoundingBox();
        EXPECT_GE(box.getMinY(), start.getMaxY()) << "over Start, not on it";
        EXPECT_LT(box.getMinY(), start.getMaxY() + 20.f) << "right over it";
        EXPECT_LT(std::abs(box.getMidX() - start.getMidX()), 1.f);
        EXPECT_GT(box.getMinX(), 0.f);
        EXPECT_LT(box.getMaxX(), rv::Director::getInstance()->getVisibleSize().width);
    }
}

}  // namespace
