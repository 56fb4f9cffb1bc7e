// The idol sprite on its own: hit area, the one-open-view rule, the open and close animations,
// looks by ownership and activity, the Monkey's looks and the shine regions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "CustomEvents.h"
#include "GameLayer.h"
#include "Idol.h"
#include "IdolCatalogue.h"
#include "IdolFixture.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/LogCapture.h"

namespace {

rv::SpriteFrame* frameNamed(const std::string& name) {
    return rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Counts direct children, so a particle system nested deeper would not show up here. The sparkle
// tests use it both to see the effect arrive and to see it gone again.
int particleChildren(const rv::Node* node) {
    int n = 0;
    for (rv::Node* child : node->getChildren())
        if (dynamic_cast<rv::ParticleSystemQuad*>(child)) ++n;
    return n;
}

// The room's cut of the Monkey's note, for idols made without a room.
void registerMonkeyNote() {
    // ASSERT_NE leaves this helper alone, not the calling test. The callers therefore check the
    // idol they create against null themselves.
    rv::Texture2D* note = rv::TextureCache::current()->addImage("Monkey_Note.png");
    ASSERT_NE(note, nullptr);
    rv::SpriteFrameCache::getInstance()->addSpriteFrame(
        rv::SpriteFrame::createWithTexture(note, rv::Rect(46, 15, 160, 100)), "Monkey_Note.png");
}

}  // namespace

// Collects what the idols report when tapped. A tap on an idol here just sends kIdolClicked with
// the idol as user data; nothing opens until a test calls handleClick itself. That separation lets
// the hit area and the open and close animations be checked independently.
class IdolTest : public IdolFixture {
  protected:
    void SetUp() override {
        IdolFixture::SetUp();
        scene = rv::Scene::create();
        run(scene);
        clicks = rv::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            CustomEvents::kIdolClicked,
            [this](rv::EventCustom* e) { clicked.push_back(static_cast<Idol*>(e->getUserData())); });
    }

    // Stands in for the room's placing: z-order 3 and the id as tag. It uses EXPECT_NE with an
    // explicit return because gtest's ASSERT macros need a function returning void. On failure it
    // gives null, which the tests check before going on.
    Idol* place(int id, const rv::Vec2& at) {
        Idol* idol = Idol::createWithId(id);
        EXPECT_NE(idol, nullptr);
        if (!idol) return nullptr;
        idol->setPosition(at);
        scene->addChild(idol, 3, id);
        return idol;
    }

    rv::Scene* scene = nullptr;
    rv::EventListenerCustom* clicks = nullptr;
    // Idols in the order they reported. The pointers do not keep an idol alive, so they are for
    // comparing while it is still in the scene. Tests clear the list before each tap they judge.
    std::vector<Idol*> clicked;
};

TEST_F(IdolTest, CatalogueEntriesMatchTheSheets) {
    // Every named picture must exist, or the room's idols come out null.
    for (int id = 0; id < kIdolCount; ++id) {
        EXPECT_TRUE(rv::SpriteFrameCache::getInstance()->hasSpriteFrame(kIdolDefs[size_t(id)].image)) << id;
        EXPECT_TRUE(rv::SpriteFrameCache::getInstance()->hasSpriteFrame(kIdolDefs[size_t(id)].darkImage)) << id;
    }
    // Starts at 1 because the Monkey, id 0, chooses its look by other rules and may need the note
    // frame. The rest start with the dark picture as long as they are not owned.
    for (int id = 1; id < kIdolCount; ++id) {
        Idol* idol = Idol::createWithId(id);
        ASSERT_NE(idol, nullptr);
        EXPECT_EQ(idol->getId(), id);
        EXPECT_EQ(idol->getIdolName(), kIdolDefs[size_t(id)].name);
        EXPECT_EQ(idol->getIdolText(), kIdolDefs[size_t(id)].text);
        EXPECT_EQ(idol->getSpriteFrame(), frameNamed(kIdolDefs[size_t(id)].darkImage));
        EXPECT_FLOAT_EQ(idol->getScale(), 0.5f);
        EXPECT_TRUE(idol->pickable());
    }
}

TEST_F(IdolTest, UnknownFrameGivesNullWithOneLogLine) {
    // The capture has to exist before the calls it records. Two failing calls but one line
    // expected means that a null frame is refused silently, while an unknown name is logged.
    rv::test::LogCapture log;
    EXPECT_EQ(Idol::createWithSpriteFrameName("no_such_idol.png"), nullptr);
    EXPECT_EQ(Idol::createWithSpriteFrame(nullptr), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Invalid spriteFrameName: no_such_idol.png"), std::string::npos)
        << log.lines[0];
}

TEST_F(IdolTest, HitAreaLeavesOutTheLeftAndBottomBand) {
    Idol* idol = place(1, {384, 512});
    ASSERT_NE(idol, nullptr);
    // Sizes are in the idol's own unscaled points. Above 60, half a side is more than 30, so the
    // cases that probe one edge at w / 2 or h / 2 are well clear of the 25-point band on the other
    // axis.
    const float w = idol->getContentSize().width;
    const float h = idol->getContentSize().height;
    ASSERT_GT(w, 60.f);
    ASSERT_GT(h, 60.f);

    // Pairs of points on either side of each limit. On the left, 24 is refused and 25.5 accepted;
    // at the idol's scale of 0.5 these lie 12 and 12.75 screen points from its edge. The right and
    // top have no such band: half a point inside still counts.
    struct Case {
        const char* name;
        float x, y;  // the idol's own points
        bool reported;
    } cases[] = {
        {"left band", 24.f, h / 2, false},
        {"left border", 25.5f, h / 2, true},
        {"bottom band", w / 2, 24.f, false},
        {"bottom border", w / 2, 25.5f, true},
        {"right edge", w - 0.5f, h / 2, true},
        {"top edge", w / 2, h - 0.5f, true},
        {"beyond the right", w + 2.f, h / 2, false},
        {"beyond the top", w / 2, h + 2.f, false},
        {"middle", w / 2, h / 2, true},
    };
    for (const Case& c : cases) {
        clicked.clear();
        tap(idol->convertToWorldSpace({c.x, c.y}));
        EXPECT_EQ(clicked.size(), c.reported ? 1u : 0u) << c.name;
        if (!clicked.empty()) {
            EXPECT_EQ(clicked[0], idol) << c.name;
        }
    }

    idol->pickable(false);
    clicked.clear();
    tap(centreOf(idol));
    EXPECT_TRUE(clicked.empty()) << "an idol that is not pickable reports nothing";
}

TEST_F(IdolTest, OpenViewShutsOutEveryOtherIdol) {
    Idol* bat = place(1, {200, 300});
    Idol* cat = place(2, {560, 300});
    ASSERT_TRUE(bat && cat);

    bat->handleClick();
    // One second outlasts the 0.75 s opening move, so the taps below meet an idol at rest.
    runFor(1.0);
    ASSERT_TRUE(bat->isWindowOpen());
    clicked.clear();
    tap(centreOf(cat));
    EXPECT_TRUE(clicked.empty()) << "another idol's view is open";
    // The idol whose view is open must go on reporting, since its own tap is the way to close it.
    tap(centreOf(bat));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], bat);

    bat->handleClick();
    // Closing takes 1.25 s, a 0.5 s wait and a 0.75 s move, so the bat is home before the next
    // tap.
    runFor(1.5);
    clicked.clear();
    tap(centreOf(cat));
    EXPECT_EQ(clicked.size(), 1u) << "closed again: every idol listens";
}

TEST_F(IdolTest, HandleClickOpensAndClosesOnTheClock) {
    Idol* bat = place(1, {200, 300});
    ASSERT_NE(bat, nullptr);
    const float x0 = (rv::Director::getInstance()->getVisibleSize().width - 768.f) / 2.f;

    bat->handleClick();
    EXPECT_EQ(traced("sound oneshot event:/SFX/HUD/RV_SFX_HUD_POS").size(), 1u);
    EXPECT_TRUE(Idol::_windowIsVisible);
    EXPECT_TRUE(bat->getIsMoving());
    // The idol raises itself to 4 when handled alone. In the room test the same opening ends at 5,
    // so this value holds for handleClick without a room.
    EXPECT_EQ(bat->getLocalZOrder(), 4);

    // A click while it moves changes nothing.
    bat->handleClick();
    // Had the second click counted, it would have begun a close: the window would read as shut and
    // the negative sound would have been traced.
    EXPECT_TRUE(bat->isWindowOpen());
    EXPECT_TRUE(traced("sound oneshot event:/SFX/HUD/RV_SFX_HUD_NEG").empty());

    frames(44);
    EXPECT_TRUE(bat->getIsMoving()) << "0.73 s into a 0.75 s move";
    // At 60 frames a second the move lasts 45 frames. 44 frames are 0.733 s, still moving; 46 are
    // 0.767 s, one frame past the landing.
    frames(2);
    EXPECT_FALSE(bat->getIsMoving());
    EXPECT_FLOAT_EQ(bat->getScale(), 1.75f);
    EXPECT_FLOAT_EQ(bat->getPositionX(), x0 + 384.f);
    EXPECT_FLOAT_EQ(bat->getPositionY(), 730.f);

    bat->handleClick();
    EXPECT_EQ(traced("sound oneshot event:/SFX/HUD/RV_SFX_HUD_NEG").size(), 1u);
    // The shared flag drops as the close begins, not when the idol gets home, so other idols are
    // no longer shut out during the flight back.
    EXPECT_FALSE(Idol::_windowIsVisible);
    EXPECT_EQ(bat->getLocalZOrder(), 3);
    frames(30);
    EXPECT_FLOAT_EQ(bat->getScale(), 1.75f) << "the close waits 0.5 s first";
    // The close runs 75 frames in all: 30 of waiting and 45 of moving. After 30 + 44 = 74 the idol
    // is still in the air, and the next frame lands it at the spot where place() put it.
    frames(44);
    EXPECT_TRUE(bat->getIsMoving());
    frame();
    EXPECT_FALSE(bat->getIsMoving());
    EXPECT_FLOAT_EQ(bat->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(bat->getPositionX(), 200.f);
    EXPECT_FLOAT_EQ(bat->getPositionY(), 300.f);
}

TEST_F(IdolTest, AnIdolDestroyedWithItsViewOpenReleasesTheView) {
    Idol* bat = place(1, {200, 300});
    ASSERT_NE(bat, nullptr);
    bat->handleClick();
    ASSERT_TRUE(Idol::_windowIsVisible);
    scene->removeChild(bat);
    // Removing the child gives up the scene's hold, and draining the pool gives up the one left
    // from creation, so the idol is destroyed now. bat must not be used after this. The view flag
    // is static and outlives the idol, so destruction has to reset it or the eagle would stay deaf
    // to taps.
    rv::AutoreleasePool::getInstance().drain();

    Idol* eagle = place(4, {560, 300});
    ASSERT_NE(eagle, nullptr);
    clicked.clear();
    tap(centreOf(eagle));
    EXPECT_EQ(clicked.size(), 1u) << "a later scene's idols must still take taps";
}

TEST_F(IdolTest, ActivatingAnIdolThatIsNotOwnedChangesNothing) {
    Idol* cat = place(2, {384, 512});
    ASSERT_NE(cat, nullptr);
    // Run with and without the effect, because neither the sparkle nor the tint may slip past the
    // ownership check.
    for (bool withEffect : {false, true}) {
        cat->isActive(true, withEffect);
        EXPECT_FALSE(stats().idols[2].active);
        EXPECT_EQ(cat->getColor(), rv::Color3B::WHITE) << "not even the tint";
        EXPECT_EQ(particleChildren(cat), 0);
    }
}

TEST_F(IdolTest, OwnedIdolShowsItsColoursAndTintFollowsActivity) {
    Idol* cat = place(2, {384, 512});
    ASSERT_NE(cat, nullptr);
    // Ownership is written through to the player's stats and swaps the dark picture for the
    // coloured one. The idol is owned but not yet active, hence the grey tint.
    cat->isAvailable(true);
    EXPECT_TRUE(stats().idols[2].available);
    EXPECT_EQ(cat->getSpriteFrame(), frameNamed("Idol_Cat.png"));
    EXPECT_EQ(cat->getColor(), rv::Color3B(95, 95, 95));
    EXPECT_EQ(cat->getIdolText(), kIdolDefs[2].text) << "only the Monkey changes its text";

    cat->isActive(true, true);
    EXPECT_TRUE(stats().idols[2].active);
    EXPECT_EQ(cat->getColor(), rv::Color3B::WHITE);
    // An assertion rather than an expectation, because back() on an empty child list would be
    // undefined.
    ASSERT_EQ(particleChildren(cat), 1);
    rv::Node* sparkle = cat->getChildren().back();
    EXPECT_EQ(sparkle->getLocalZOrder(), 11);
    EXPECT_FLOAT_EQ(sparkle->getPositionX(), cat->getContentSize().width / 2);
    runFor(3.0);
    EXPECT_EQ(particleChildren(cat), 0) << "the sparkle removes itself";

    cat->isActive(false, false);
    EXPECT_FALSE(stats().idols[2].active);
    EXPECT_EQ(cat->getColor(), rv::Color3B(95, 95, 95));

    cat->isAvailable(false);
    EXPECT_FALSE(stats().idols[2].available);
}

TEST_F(IdolTest, MonkeyNotFoundNeedsItsNoteFrame) {
    // The frame cache is shared, so an earlier test may have left the note registered. Removing it
    // makes the outcome independent of test order.
    rv::SpriteFrameCache::getInstance()->removeSpriteFrameByName("Monkey_Note.png");
    rv::test::LogCapture log;
    EXPECT_EQ(Idol::createWithId(0), nullptr);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("Invalid spriteFrameName: Monkey_Note.png"), std::string::npos);
}

TEST_F(IdolTest, MonkeyHasThreeLooks) {
    registerMonkeyNote();

    // Not found today: the note, with today's level written on it.
    Idol* note = Idol::createWithId(0);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getSpriteFrame(), frameNamed("Monkey_Note.png"));
    EXPECT_EQ(note->getIdolText(), "Come find me...\nI'm in the level above.");
    rv::Label* level = note->getMonkeyLevelLabel();
    ASSERT_NE(level, nullptr);
    // The label carries a trailing space after the number: level 7 would read "7 ".
    EXPECT_EQ(level->getString(), std::to_string(stats().getMonkeyLevel()) + " ");
    EXPECT_EQ(level->getParent(), note);
    EXPECT_EQ(level->getLocalZOrder(), 11);
    EXPECT_EQ(level->getTextColor(), rv::Color4B(102, 60, 27, 255));
    // The number sits left of the middle. For a note 160 points wide and 100 high, it stands at
    // about x 60.2 and y 50.
    EXPECT_FLOAT_EQ(level->getPositionX(), note->getContentSize().width / 2.66f);
    EXPECT_FLOAT_EQ(level->getPositionY(), note->getContentSize().height / 2.f);

    // Found: the dark Monkey first, no note label.
    stats().idols[0].available = true;
    Idol* found = Idol::createWithId(0);
    ASSERT_NE(found, nullptr);
    // Creation alone keeps the dark picture even for an owned Monkey; the colours come with
    // isAvailable(true) below. There is no level label in this state, so callers must expect null.
    EXPECT_EQ(found->getSpriteFrame(), frameNamed("Idol_Monkey_Dark.png"));
    EXPECT_EQ(found->getMonkeyLevelLabel(), nullptr);

    // Given its look: the coloured Monkey with the 5x text.
    found->isAvailable(true);
    EXPECT_EQ(found->getSpriteFrame(), frameNamed("Idol_Monkey.png"));
    EXPECT_EQ(found->getIdolText(), "5x multiplier for the rest \nof the day!");
}

TEST_F(IdolTest, MonkeyFoundYesterdayIsGoneBeforeItsPictureIsChosen) {
    registerMonkeyNote();
    stats().idols[0].available = true;
    stats().idols[0].active = true;
    // Two full days, 172800 s, are certain to land on another date whatever the hour of kNow. The
    // clock must be moved before createWithId, which drops the expired Monkey from the stats
    // before it picks a picture.
    stats().setClock([] { return kNow + 2 * 86400; });

    Idol* monkey = Idol::createWithId(0);
    ASSERT_NE(monkey, nullptr);
    EXPECT_EQ(monkey->getSpriteFrame(), frameNamed("Monkey_Note.png"));
    EXPECT_NE(monkey->getMonkeyLevelLabel(), nullptr);
    EXPECT_FALSE(stats().idols[0].available);
    EXPECT_FALSE(stats().idols[0].active);
}

// Each coordinate is a random number modulo a width, plus an offset. In region 1 a draw of 250
// gives x = 250 % 100 + 658 = 708, and x can run from 658 to 757. Regions 6 and -1 show that
// numbers outside 0 to 5 share the rectangle of region 5.
TEST(IdolSparkPos, EachRegionStaysInItsRectangleAndDrawsXFirst) {
    struct Region {
        int region;
        long xMod, xAdd, yMod, yAdd;
    } regions[] = {
        {0, 125, 0, 124, 0},   {1, 100, 658, 125, 0},  {2, 56, 88, 100, 280},  {3, 100, 575, 150, 250},
        {4, 170, 0, 240, 784}, {5, 273, 495, 75, 884}, {6, 273, 495, 75, 884}, {-1, 273, 495, 75, 884},
    };
    for (const Region& r : regions) {
        srand48(99);
        const long a = lrand48();
        const long b = lrand48();
        // Seeding again replays the same sequence, so a and b are the very draws GetSparkPos will
        // use. If y took the first draw, the expected values would no longer match; C++ leaves the
        // order of function arguments open, so the two draws need separate statements or another
        // fixed order.
        srand48(99);
        const rv::Vec2 first = Idol::GetSparkPos(r.region);
        EXPECT_FLOAT_EQ(first.x, float(a % r.xMod + r.xAdd)) << "region " << r.region;
        EXPECT_FLOAT_EQ(first.y, float(b % r.yMod + r.yAdd)) << "region " << r.region;

        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // Both ends must turn up, not merely stay unbroken. The widest range has 273 values, so
        // 4000 points give each about 15 hits on average, and the fixed seed makes every run the
        // same.
        for (int i = 0; i < 4000; ++i) {
            const rv::Vec2 p = Idol::GetSparkPos(r.region);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        EXPECT_EQ(minX, float(r.xAdd)) << "region " << r.region;
        // The upper end is inclusive and one below offset plus width: 495 + 273 - 1 = 767 for
        // region 5. Whole numbers this small are exact in a float, so plain equality holds.
        EXPECT_EQ(maxX, float(r.xAdd + r.xMod - 1)) << "region " << r.region;
        EXPECT_EQ(minY, float(r.yAdd)) << "region " << r.region;
        EXPECT_EQ(maxY, float(r.yAdd + r.yMod - 1)) << "region " << r.region;
    }
}
