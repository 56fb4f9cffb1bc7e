// The idol room without buying: set-up, gold piles and shine, the panel opening and closing,
// switching owned idols, the Monkey's panel, the back button and leaving.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Idol.h"
#include "IdolCatalogue.h"
#include "IdolFixture.h"
#include "IdolRoom.h"
#include "InfoWindow.h"
#include "PlayerStats.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "support/KeyPress.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/LogCapture.h"

namespace {

const rv::Color3B kGrey{95, 95, 95};

// The room's shine sparkles: particle systems at z-order 5 directly on the room.
std::vector<rv::ParticleSystemQuad*> sparkles(const IdolRoom* room) {
    std::vector<rv::ParticleSystemQuad*> out;
    for (rv::Node* child : room->getChildren())
        if (auto* p = dynamic_cast<rv::ParticleSystemQuad*>(child); p && child->getLocalZOrder() == 5)
            out.push_back(p);
    return out;
}

int regionOf(const rv::Vec2& p) {
    const struct {
        float x, y, w, h;
    } boxes[] = {{0, 0, 125, 124},     {658, 0, 100, 125}, {88, 280, 56, 100},
                 {575, 250, 100, 150}, {0, 784, 170, 240}, {495, 884, 273, 75}};
    for (int i = 0; i < 6; ++i)
        if (p.x >= boxes[i].x && p.x < boxes[i].x + boxes[i].w && p.y >= boxes[i].y &&
            p.y < boxes[i].y + boxes[i].h)
            return i;
    return -1;
}

int pilesShown(const IdolRoom* room) {
    int n = 0;
    rv::SpriteFrameCache* cache = rv::SpriteFrameCache::getInstance();
    for (rv::Node* child : room->getChildren()) {
        auto* sprite = dynamic_cast<rv::Sprite*>(child);
        if (!sprite) continue;
        for (const char* pile : {"gold_1.png", "gold_2.png", "gold_3.png"})
            if (sprite->getSpriteFrame() == cache->getSpriteFrameByName(pile)) ++n;
    }
    return n;
}

}  // namespace

class IdolRoomTest : public IdolFixture {
  protected:
    // Taps idol `id` and lets the panel finish opening (0.75 s wait + 0.5 s scale).
    void openPanelOf(IdolRoom* room, int id) {
        tap(centreOf(room->getIdol(id)));
        runFor(1.3);
    }
    // Taps the open idol and lets the panel and the idol go home (1.25 s).
    void closePanel(IdolRoom* room) {
        tap(centreOf(room->getIdol(room->getSelectedIdol())));
        runFor(1.3);
    }
};

TEST_F(IdolRoomTest, SetUpPlacesTenIdolsWithTheirLooks) {
    stats().idols[3].available = true;  // owned, off
    stats().idols[5].available = true;  // owned, on
    stats().idols[5].active = true;
    stats().idols[6].active = true;  // a stray active flag on an idol not owned
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);

    const struct {
        int id;
        float x, y;
    } places[] = {{0, 245, 840}, {1, 530, 840}, {2, 245, 690}, {3, 245, 520}, {4, 530, 690},
                  {5, 530, 520}, {6, 384, 930}, {7, 384, 768}, {8, 384, 592}, {9, 384, 436}};
    for (const auto& place : places) {
        Idol* idol = room->getIdol(place.id);
        ASSERT_NE(idol, nullptr) << place.id;
        EXPECT_EQ(room->getChildByTag(place.id), idol);
        EXPECT_EQ(idol->getLocalZOrder(), 3);
        EXPECT_FLOAT_EQ(idol->getPositionX(), place.x) << place.id;
        EXPECT_FLOAT_EQ(idol->getPositionY(), place.y) << place.id;
        EXPECT_TRUE(idol->pickable());
    }
    EXPECT_EQ(room->getIdol(3)->getColor(), kGrey);
    EXPECT_EQ(room->getIdol(5)->getColor(), rv::Color3B::WHITE);
    EXPECT_EQ(room->getIdol(5)->getSpriteFrame(),
              rv::SpriteFrameCache::getInstance()->getSpriteFrameByName("Idol_Elephant.png"));
    EXPECT_EQ(room->getIdol(6)->getSpriteFrame(),
              rv::SpriteFrameCache::getInstance()->getSpriteFrameByName("Idol_Gator_Dark.png"));
    EXPECT_EQ(room->getIdol(6)->getColor(), rv::Color3B::WHITE) << "not owned: no tint";

    EXPECT_FLOAT_EQ(room->getInfoPanel()->getScale(), 0.f);
    EXPECT_FLOAT_EQ(room->getInfoPanel()->getPositionY(), 400.f);
    EXPECT_EQ(room->getSelectedIdol(), -1);
    EXPECT_FLOAT_EQ(room->getBackButton()->getPositionX(), 384.f);
    EXPECT_FLOAT_EQ(room->getBackButton()->getPositionY(), 160.f);
    EXPECT_EQ(traced("sound tracked event:/MX/Level").size(), 1u) << "the game music starts on entry";
}

TEST_F(IdolRoomTest, WiderViewKeepsTheColumnsOnTheDesignFrame) {
    // A view wider than the design: the two outer columns shift with x0, the middle one with the centre.
    rv::GLView* view = rv::GLView::createWithRect("wide", rv::Rect(0, 0, 960, 1024));
    view->setDesignResolutionSize(768, 1024, rv::ResolutionPolicy::FIXED_HEIGHT);
    rv::Director::getInstance()->setOpenGLView(view);
    const rv::Size visible = rv::Director::getInstance()->getVisibleSize();
    const rv::Vec2 origin = rv::Director::getInstance()->getVisibleOrigin();
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    const float x0 = (visible.width - 768.f) / 2.f;
    EXPECT_FLOAT_EQ(room->getIdol(1)->getPositionX(), x0 + 530.f);
    EXPECT_FLOAT_EQ(room->getIdol(7)->getPositionX(), origin.x + visible.width / 2.f);
}

TEST_F(IdolRoomTest, PhoneShapedViewKeepsWallIdolsAndPanelInStep) {
    // A 1080 x 1920 phone: 576 points across. The wall (placed by the visible size alone), the
    // columns (by x0) and the panel (by the visible origin) must share one centre, or the idols
    // stand beside their niches and the open idol beside its panel.
    rv::GLView* view = rv::GLView::createWithRect("phone", rv::Rect(0, 0, 1080, 1920));
    view->setDesignResolutionSize(768, 1024, rv::ResolutionPolicy::FIXED_HEIGHT);
    rv::Director::getInstance()->setOpenGLView(view);
    const rv::Size visible = rv::Director::getInstance()->getVisibleSize();
    const rv::Vec2 origin = rv::Director::getInstance()->getVisibleOrigin();
    ASSERT_FLOAT_EQ(visible.width, 576.f);
    const float centre = origin.x + visible.width / 2.f;
    EXPECT_FLOAT_EQ(centre, 288.f);

    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_FLOAT_EQ(room->getInfoPanel()->getPositionX(), centre);
    EXPECT_FLOAT_EQ(room->getIdol(7)->getPositionX(), centre);
    // The outer columns stand as far from the middle one as on the 768-point design.
    EXPECT_FLOAT_EQ(room->getIdol(2)->getPositionX() - centre, 245.f - 384.f);
    EXPECT_FLOAT_EQ(room->getIdol(4)->getPositionX() - centre, 530.f - 384.f);

    tap(room->getIdol(4)->getPosition());
    frames(60);
    EXPECT_FLOAT_EQ(room->getIdol(4)->getPositionX(), centre) << "the open idol stands over its panel";
}

TEST_F(IdolRoomTest, GoldPilesAndShineGrowWithLifetimeGold) {
    const struct {
        int earned;
        int piles;
        std::set<int> regions;
    } cases[] = {
        {99, 0, {}}, {100, 1, {0, 1}}, {199, 1, {0, 1}}, {200, 2, {0, 1, 2, 3}}, {300, 3, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earned);
        stats().maxGoldEarned(c.earned);
        IdolRoom* room = openRoom();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(pilesShown(room), c.piles);

        // Sparkles seen are kept alive so that a new one can never reuse a seen one's address.
        std::vector<rv::RefPtr<rv::ParticleSystemQuad>> kept;
        std::set<rv::ParticleSystemQuad*> seen;
        std::set<int> regions;
        size_t most = 0;
        for (int f = 0; f < 60 * 60; ++f) {
            frame();
            const auto now = sparkles(room);
            most = std::max(most, now.size());
            for (rv::ParticleSystemQuad* s : now) {
                if (!seen.insert(s).second) continue;
                kept.emplace_back(s);
                const int region = regionOf(s->getPosition());
                EXPECT_TRUE(c.regions.count(region))
                    << "sparkle at " << s->getPosition().x << "," << s->getPosition().y;
                regions.insert(region);
            }
        }
        EXPECT_EQ(regions, c.regions);
        // About one sparkle in 48 frames, each gone after its short twinkle: a handful at a time.
        EXPECT_LT(most, 12u) << "sparkles must finish and remove themselves";
    }
}

TEST_F(IdolRoomTest, CounterShowsGoldWithoutTheBoardNote) {
    stats().numberOfCoinsCollected(321);
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->getCounterWindow(), nullptr);
    EXPECT_EQ(room->getCounterWindow()->getCoinNum(), 321);
    EXPECT_EQ(room->getCounterWindow()->getLocalZOrder(), 9);
}

TEST_F(IdolRoomTest, TappingAnIdolOpensItsPanelAfterThreeQuarters) {
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    const size_t savesBefore = traced("save").size();
    tap(centreOf(room->getIdol(2)));

    EXPECT_EQ(room->getSelectedIdol(), 2);
    EXPECT_EQ(traced("save").size(), savesBefore + 1) << "opening saves";
    EXPECT_EQ(room->getNameLabel()->getString(), "Cat");
    EXPECT_EQ(room->getDescriptionLabel()->getString(), kIdolDefs[2].text);
    EXPECT_EQ(room->getPriceLabel()->getString(), "120");
    EXPECT_TRUE(room->getPriceLabel()->isVisible());
    EXPECT_TRUE(room->getBuyButton()->isVisible());
    EXPECT_FLOAT_EQ(room->getBuyButton()->getScale(), 1.f);
    EXPECT_EQ(room->getIdol(2)->getLocalZOrder(), 5);
    for (int id = 0; id < 10; ++id) EXPECT_EQ(room->getIdol(id)->pickable(), id == 2) << id;

    runFor(0.7);
    EXPECT_FLOAT_EQ(room->getInfoPanel()->getScale(), 0.f) << "the panel waits 0.75 s";
    EXPECT_FALSE(room->isPanelOpen());
    runFor(0.6);
    EXPECT_FLOAT_EQ(room->getInfoPanel()->getScale(), 1.f) << "min(768 / 700, 1)";
    EXPECT_TRUE(room->isPanelOpen());

    // Another idol's tap is ignored while the panel is open (the Wolf is clear of the enlarged Cat).
    tap(centreOf(room->getIdol(9)));
    EXPECT_EQ(room->getSelectedIdol(), 2);

    tap(centreOf(room->getIdol(2)));
    EXPECT_EQ(room->getSelectedIdol(), -1);
    EXPECT_EQ(traced("save").size(), savesBefore + 2) << "closing saves";
    EXPECT_EQ(room->getIdol(2)->getLocalZOrder(), 3);
    runFor(0.45);
    EXPECT_FALSE(room->getIdol(9)->pickable()) << "idols wait for the panel to shut";
    runFor(0.1);
    EXPECT_FLOAT_EQ(room->getInfoPanel()->getScale(), 0.f);
    for (int id = 0; id < 10; ++id) EXPECT_TRUE(room->getIdol(id)->pickable()) << id;
}

TEST_F(IdolRoomTest, TapsOnAMovingIdolKeepPanelAndIdolInStep) {
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    Idol* cat = room->getIdol(2);

    // A second tap while it flies up: nothing changes.
    tap(centreOf(cat));
    runFor(0.3);
    tap(centreOf(cat));
    EXPECT_EQ(room->getSelectedIdol(), 2);
    runFor(1.2);
    EXPECT_TRUE(room->isPanelOpen());
    EXPECT_TRUE(cat->isWindowOpen());

    // Closing, then a tap while it flies home (late enough to be clear of the Hippo): it stays closed.
    tap(centreOf(cat));
    runFor(1.1);
    ASSERT_TRUE(cat->getIsMoving());
    ASSERT_TRUE(cat->pickable());
    tap(centreOf(cat));
    runFor(0.5);
    EXPECT_EQ(room->getSelectedIdol(), -1);
    EXPECT_FALSE(room->isPanelOpen());
    EXPECT_FALSE(cat->isWindowOpen());
    EXPECT_FALSE(Idol::_windowIsVisible);
    EXPECT_FLOAT_EQ(cat->getScale(), 0.5f);
}

TEST_F(IdolRoomTest, ASecondTapAsTheIdolArrivesKeepsPanelAndIdolInStep) {
    // The Cat lands 45 frames after the tap that opens it; the panel passes scale 0.1 at frame 48.
    // A second tap on each frame around that gap must leave both open or both closed, and the
    // room able to go back once the panel is shut.
    for (int gap = 40; gap <= 54; ++gap) {
        SCOPED_TRACE(testing::Message() << "second tap " << gap << " frames after the first");
        IdolRoom* room = openRoom();
        ASSERT_NE(room, nullptr);
        Idol* cat = room->getIdol(2);
        tap(centreOf(cat));
        frames(gap - 1);
        tap(centreOf(cat));
        runFor(2.0);
        ASSERT_FALSE(cat->getIsMoving());
        const bool open = room->isPanelOpen();
        EXPECT_EQ(cat->isWindowOpen(), open);
        EXPECT_EQ(Idol::_windowIsVisible, open);
        EXPECT_EQ(room->getSelectedIdol(), open ? 2 : -1);
        EXPECT_FLOAT_EQ(cat->getScale(), open ? Idol::kOpenScale : Idol::kHomeScale);
        EXPECT_FLOAT_EQ(room->getInfoPanel()->getScale(), open ? 1.f : 0.f);
        if (open) closePanel(room);
        EXPECT_FALSE(room->isPanelOpen());
        EXPECT_FALSE(cat->isWindowOpen());
        const size_t menusBefore = traced("scene MainMenu").size();
        tap(centreOf(room->getBackButton()));
        runFor(1.3);
        EXPECT_EQ(traced("scene MainMenu").size(), menusBefore + 1) << "back is refused";
    }
}

TEST_F(IdolRoomTest, OpeningAnOwnedIdolSwitchesItOffAndOn) {
    stats().idols[8].available = true;
    stats().idols[8].active = true;
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    Idol* peacock = room->getIdol(8);

    openPanelOf(room, 8);
    EXPECT_FALSE(stats().idols[8].active);
    EXPECT_EQ(peacock->getColor(), kGrey);
    EXPECT_FALSE(room->getPriceLabel()->isVisible());
    EXPECT_FALSE(room->getBuyButton()->isVisible());
    EXPECT_FLOAT_EQ(room->getBuyButton()->getScale(), 0.f);
    closePanel(room);
    EXPECT_FALSE(stats().idols[8].active) << "closing does not switch";

    tap(centreOf(peacock));
    EXPECT_TRUE(stats().idols[8].active);
    EXPECT_EQ(peacock->getColor(), rv::Color3B::WHITE);
    bool sparkled = false;
    for (rv::Node* child : peacock->getChildren())
        sparkled |= dynamic_cast<rv::ParticleSystemQuad*>(child) != nullptr;
    EXPECT_TRUE(sparkled) << "the switch shows the sparkle";
}

// Every idol's text once ran over the panel's gold frame on both sides, under a name smaller than
// itself. The frame encloses x 20..636 and y 26..302 of the 660 x 320 panel.
TEST_F(IdolRoomTest, PanelTextStaysInsideTheFrameUnderANameHeading) {
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        openPanelOf(room, id);
        ASSERT_EQ(room->getSelectedIdol(), id);
        const rv::Label* text = room->getDescriptionLabel();
        const rv::Label* name = room->getNameLabel();
        const rv::Size t = text->getContentSize() * text->getScale();
        const rv::Vec2 at = text->getPosition();
        EXPECT_GE(at.x - t.width / 2, 36.f);
        EXPECT_LE(at.x + t.width / 2, 620.f);
        EXPECT_GE(at.y - t.height / 2, 34.f);
        const rv::Size n = name->getContentSize() * name->getScale();
        EXPECT_LE(at.y + t.height / 2, name->getPositionY()) << "runs into the name";
        EXPECT_LE(name->getPositionY() + n.height, 302.f);
        EXPECT_GE(name->getPositionX() - n.width / 2, 36.f);
        // The heading is taller than a line of the description.
        rv::Label* line = rv::Label::createWithSystemFont("Ag", "Adventure.ttf", 38);
        EXPECT_GT(n.height, line->getContentSize().height * text->getScale());
        closePanel(room);
    }
}

TEST_F(IdolRoomTest, MonkeyNotFoundShowsItsNoteAndNoPrice) {
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    Idol* monkey = room->getIdol(0);
    ASSERT_NE(monkey, nullptr);
    EXPECT_NE(monkey->getMonkeyLevelLabel(), nullptr);

    openPanelOf(room, 0);
    EXPECT_EQ(room->getDescriptionLabel()->getString(), "Come find me...\nI'm in the level above.");
    EXPECT_EQ(room->getNameLabel()->getString(), "Monkey");
    EXPECT_FALSE(room->getPriceLabel()->isVisible());
    EXPECT_FALSE(room->getBuyButton()->isVisible());
    EXPECT_FALSE(stats().idols[0].available);
    EXPECT_FALSE(stats().idols[0].active);

    stats().numberOfCoinsCollected(10000);
    room->PayForIdol(100);
    EXPECT_EQ(room->getCoinsToPay(), 0) << "the Monkey cannot be bought";
}

TEST_F(IdolRoomTest, MonkeyFoundTodayShowsItsFiveTimesText) {
    stats().idols[0].available = true;
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    openPanelOf(room, 0);
    EXPECT_EQ(room->getDescriptionLabel()->getString(), "5x multiplier for the rest \nof the day!");
    EXPECT_TRUE(stats().idols[0].active) << "an owned Monkey switches like the others";
}

TEST_F(IdolRoomTest, BackButtonOnlyWhileBrowsing) {
    stats().idols[4].available = true;
    stats().idols[4].active = true;
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    const rv::Vec2 back = centreOf(room->getBackButton());

    // Straight after an idol tap the panel is still at scale 0, but the room is not browsing.
    tap(centreOf(room->getIdol(1)));
    tap(back);
    runFor(1.5);
    EXPECT_EQ(rv::Director::getInstance()->getRunningScene()->getChildren().front(), room);
    tap(back);
    runFor(1.5);
    EXPECT_EQ(rv::Director::getInstance()->getRunningScene()->getChildren().front(), room) << "panel open";
    closePanel(room);

    const size_t savesBefore = traced("save").size();
    tap(back);
    runFor(1.3);
    EXPECT_EQ(traced("scene MainMenu").size(), 1u);
    EXPECT_EQ(traced("save").size(), savesBefore + 1) << "leaving saves";
    for (const PlayerStats::IDOL& idol : stats().idols) EXPECT_EQ(idol.activeAtPlayStart, idol.active);
    EXPECT_TRUE(stats().idols[4].activeAtPlayStart);
    EXPECT_FALSE(Idol::_windowIsVisible);
    EXPECT_FALSE(rv::Director::getInstance()->getEventDispatcher()->hasEventListener("IDOL_CLICKED"))
        << "the room's listener leaves with it";
}

// Keys: the focus goes over the wall's idols; ACTIVATE on one is its tap, and Escape closes an
// open panel as the idol's own tap would, then leaves the room as the home button does.
TEST_F(IdolRoomTest, KeysOpenAnIdolAndEscapeClosesItThenLeaves) {
    stats().idols[4].available = true;
    rv::Director::getInstance()->getEventDispatcher()->setInputMode(rv::EventDispatcher::InputMode::POINTER);
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    runFor(1.3);  // the fade in from the menu
    EXPECT_EQ(traced("focus IdolRoom Monkey").size(), 1u);
    // The first key only shows the focus; then the middle column, the Bat, the Eagle below it.
    for (const char* k : {"Right", "Right", "Right", "Down"})
        rv::test::pressKey(k, false, [this] { frame(); });
    for (const char* idol : {"Hippo", "Bat", "Eagle"})
        EXPECT_EQ(traced(std::string("focus IdolRoom ") + idol).size(), 1u) << idol;
    rv::test::pressKey("Return", false, [this] { frame(); });
    EXPECT_EQ(room->getSelectedIdol(), 4);
    EXPECT_TRUE(stats().idols[4].active) << "opening an owned idol's panel switches it on";
    runFor(1.5);
    ASSERT_TRUE(room->isPanelOpen());
    rv::test::pressKey("Escape", false, [this] { frame(); });
    runFor(1.5);
    EXPECT_FALSE(room->isPanelOpen());
    EXPECT_EQ(room->getSelectedIdol(), -1);
    EXPECT_EQ(rv::Director::getInstance()->getRunningScene()->getChildren().front(), room);
    rv::test::pressKey("b", true, [this] { frame(); });
    runFor(1.3);
    EXPECT_EQ(traced("scene MainMenu").size(), 1u);
}

TEST(IdolRoomStream, AngleAimsDownwardsFromTheCounter) {
    const struct {
        const char* name;
        rv::Vec2 from, to;
        float degrees;
    } cases[] = {
        {"straight down", {384, 964}, {384, 304}, 270.f},
        {"down and right", {0, 100}, {100, 0}, 315.f},
        {"down and left", {100, 100}, {0, 0}, 225.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(IdolRoom::streamAngle(c.from, c.to), c.degrees, 0.01f) << c.name;
}

TEST_F(IdolRoomTest, CoinStreamStartsAtTheCounterAimedAtTheRoom) {
    IdolRoom* room = openRoom();
    ASSERT_NE(room, nullptr);
    rv::ParticleSystemQuad* fg = room->getCoinStreamFg();
    ASSERT_NE(fg, nullptr);
    const rv::Vec2 from(room->getCounterWindow()->getCoinPageWidth() / 3.f, 964.f);
    EXPECT_FLOAT_EQ(fg->getPositionX(), from.x);
    EXPECT_FLOAT_EQ(fg->getPositionY(), 964.f);
    const float dx = 384.f - from.x, dy = 304.f - from.y;
    const float expected = 360.f - std::acos(dx / std::sqrt(dx * dx + dy * dy)) * 180.f / 3.141592f;
    EXPECT_NEAR(fg->getAngle(), expected, 0.01f);
    EXPECT_GT(fg->getAngle(), 270.f) << "the counter is left of the centre: down and to the right";
    EXPECT_EQ(fg->getParent(), nullptr) << "not shown before a purchase";
    ASSERT_NE(room->getCoinStreamBg(), nullptr);
    EXPECT_FLOAT_EQ(room->getCoinStreamBg()->getPositionX(), 412.f);
    EXPECT_FLOAT_EQ(room->getCoinStreamBg()->getPositionY(), 148.f);
}
