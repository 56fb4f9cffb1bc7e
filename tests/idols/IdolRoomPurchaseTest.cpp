// Buying in the idol room: refusals and how they are answered, the marks on what the gold buys, the one-coin-per-frame drain and its sounds, the awakening,
// what reaches the save file, the free idol, a second press during a purchase, and the room as
// it looks with the panel open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "AffordableMarks.h"
#include "Idol.h"
#include "IdolFixture.h"
#include "IdolRoom.h"
#include "InfoWindow.h"
#include "PlayerStats.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"

namespace {

constexpr const char* kCoinSound = "sound tracked event:/SFX/TREASURE/RV_SFX_Coin_Count_01";
constexpr const char* kActivateSound = "sound tracked event:/SFX/TREASURE/RV_SFX_Relic_Activate_01";

}  // namespace

class IdolRoomPurchaseTest : public IdolFixture {
  protected:
    IdolRoom* roomWithPanelOf(int id) {
        IdolRoom* room = openRoom();
        if (!room) return nullptr;
        tap(centreOf(room->getIdol(id)));
        runFor(1.3);
        return room;
    }
    void pressBuy(IdolRoom* room) { tap(centreOf(room->getBuyButton())); }
};

TEST_F(IdolRoomPurchaseTest, GoldBelowThePriceBuysNothing) {
    stats().idols[1].cost = 150;
    stats().numberOfCoinsCollected(149);
    IdolRoom* room = roomWithPanelOf(1);
    ASSERT_NE(room, nullptr);
    rv::Label* price = room->getPriceLabel();
    const rv::Vec2 home = price->getPosition();
    traceLines.clear();
    pressBuy(room);
    // Answered: the negative sound at once, the price swinging, then back in its place.
    EXPECT_EQ(traced("sound oneshot event:/SFX/HUD/RV_SFX_HUD_NEG").size(), 1u);
    float widest = 0.f;
    for (int i = 0; i < 30; ++i) {
        frame();
        widest = std::max(widest, std::abs(price->getPositionX() - home.x));
        EXPECT_EQ(price->getPositionY(), home.y);
    }
    EXPECT_GT(widest, 5.f);
    EXPECT_EQ(price->getPosition(), home);
    // A second refusal while it shakes starts over from its place and still ends there.
    pressBuy(room);
    frame();
    pressBuy(room);
    runFor(1.0);
    EXPECT_EQ(price->getPosition(), home);
    EXPECT_EQ(traced("sound oneshot event:/SFX/HUD/RV_SFX_HUD_NEG").size(), 3u);
    runFor(3.0);
    EXPECT_EQ(room->getCoinsToPay(), 0);
    EXPECT_EQ(stats().numberOfCoinsCollected(), 149);
    EXPECT_FALSE(stats().idols[1].available);
    EXPECT_TRUE(room->getIdol(1)->pickable()) << "the panel can still be closed";
    EXPECT_EQ(room->getCoinStreamFg()->getParent(), nullptr);
    EXPECT_TRUE(traced(kCoinSound).empty());
}

TEST_F(IdolRoomPurchaseTest, IdolsTheGoldBuysAreMarkedUntilTheGoldIsSpent) {
    for (int id = 0; id < kIdolCount; ++id) stats().idols[size_t(id)].cost = 100 + 10 * id;
    stats().idols[3].available = true;  // owned: never marked
    stats().numberOfCoinsCollected(130);
    IdolRoom* room = roomWithPanelOf(1);
    ASSERT_NE(room, nullptr);
    AffordableMarks* marks = room->getAffordableMarks();
    ASSERT_NE(marks, nullptr);
    // The Monkey is never for sale; 1 and 2 cost 110 and 120; 3 is owned; 4 costs 140.
    for (int id = 0; id < kIdolCount; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(marks->isMarked(id), id == 1 || id == 2);
    }
    pressBuy(room);
    runFor(5.0);
    ASSERT_TRUE(stats().idols[1].available);
    // 20 gold left: nothing is within reach any more.
    for (int id = 0; id < kIdolCount; ++id) EXPECT_FALSE(marks->isMarked(id)) << id;
}

TEST_F(IdolRoomPurchaseTest, BuyingDrainsOneCoinPerFrameAndAwakensTheIdol) {
    // Gold comes from the save file, as on a real launch.
    stats().idols[1].cost = 150;
    stats().numberOfCoinsCollected(200);
    stats().UpdatePlayerData();
    stats().numberOfCoinsCollected(0);
    stats().LoadPlayerData();
    ASSERT_EQ(stats().numberOfCoinsCollected(), 200);

    IdolRoom* room = roomWithPanelOf(1);
    ASSERT_NE(room, nullptr);
    Idol* bat = room->getIdol(1);
    pressBuy(room);
    EXPECT_EQ(room->getCoinsToPay(), 150);
    EXPECT_FALSE(bat->pickable()) << "the panel stays open while paying";
    EXPECT_EQ(room->getCoinStreamFg()->getParent(), room);
    EXPECT_EQ(room->getCoinStreamFg()->getLocalZOrder(), 11);

    // The coin sound goes with every gold value that is a multiple of 3: 147 is the first.
    frames(2);
    EXPECT_TRUE(traced(kCoinSound).empty());
    frame();
    EXPECT_EQ(traced(kCoinSound).size(), 1u);
    frames(41);
    EXPECT_EQ(room->getCoinStreamBg()->getParent(), nullptr);
    frames(2);
    EXPECT_EQ(room->getCoinStreamBg()->getParent(), room) << "the landing coins join after 0.75 s";
    EXPECT_EQ(room->getCoinStreamBg()->getLocalZOrder(), 10);

    frames(149 - 46);
    EXPECT_EQ(stats().numberOfCoinsCollected(), 50) << "the price left the stats at the press";
    EXPECT_EQ(room->getCounterWindow()->getCoinNum(), 51) << "the counter drains one coin a frame";
    frame();
    EXPECT_EQ(room->getCounterWindow()->getCoinNum(), 50);
    EXPECT_EQ(room->getCoinsToPay(), 0);
    EXPECT_EQ(traced(kCoinSound).size(), 50u) << "one coin sound every third coin";
    frames(30);
    EXPECT_EQ(room->getCounterWindow()->getCoinNum(), 50) << "the drain stops at the price";
    EXPECT_EQ(stats().numberOfCoinsCollected(), 50);
    EXPECT_FLOAT_EQ(room->getCoinStreamFg()->getDuration(), 0.5f);

    // 0.75 s after the last coin the awakening starts; it ends 2.0 s later.
    frames(14);
    EXPECT_TRUE(traced(kActivateSound).empty());
    frame();
    EXPECT_EQ(traced(kActivateSound).size(), 1u);
    EXPECT_TRUE(room->isActivationGlowShown());
    EXPECT_FALSE(room->getPriceLabel()->isVisible());
    runFor(1.5);
    EXPECT_TRUE(stats().idols[1].available) << "owned since the press, awakened only at the end";
    EXPECT_NE(room->getChildByTag(125), nullptr) << "the white flash";
    runFor(0.5);
    EXPECT_TRUE(stats().idols[1].available);
    EXPECT_TRUE(stats().idols[1].active);
    EXPECT_TRUE(bat->pickable());
    EXPECT_EQ(bat->getColor(), rv::Color3B::WHITE);
    EXPECT_EQ(room->getChildByTag(125), nullptr);
    ASSERT_NE(room->getChildByTag(IdolRoom::kBeamsTag), nullptr);
    ASSERT_NE(room->getChildByTag(IdolRoom::kOrbTag), nullptr);
    EXPECT_EQ(room->getChildByTag(IdolRoom::kBeamsTag)->getPosition(), bat->getPosition());
    EXPECT_FLOAT_EQ(room->getBuyButton()->getScale(), 0.f);
    EXPECT_EQ(room->getCoinStreamFg()->getParent(), nullptr) << "the streams finished and left";
    EXPECT_EQ(room->getCoinStreamBg()->getParent(), nullptr);

    // Close the panel (the glow goes with it), then go home.
    tap(centreOf(bat));
    EXPECT_EQ(room->getChildByTag(IdolRoom::kBeamsTag), nullptr);
    EXPECT_EQ(room->getChildByTag(IdolRoom::kOrbTag), nullptr);
    EXPECT_FALSE(room->isActivationGlowShown());
    runFor(1.3);
    tap(centreOf(room->getBackButton()));
    runFor(1.3);
    ASSERT_EQ(traced("scene MainMenu").size(), 1u);

    const rv::ValueMap save = rv::FileUtils::getInstance()->getValueMapFromFile(stats().saveFilePath());
    ASSERT_TRUE(save.contains("idol1"));
    EXPECT_TRUE(save.at("idol1").asBool());
    EXPECT_TRUE(save.at("idol1_active").asBool());
    EXPECT_EQ(save.at("numberOfCoinsCollected").asInt(), 50);
    EXPECT_FALSE(save.at("idol2").asBool());
}

// A quit or a trip to the background saves at whatever frame it lands on: the file must hold the
// purchase whole (price paid and idol owned), never a part-drained balance without the idol.
TEST_F(IdolRoomPurchaseTest, ASaveAtAnyMomentOfAPurchaseHoldsItWhole) {
    struct Case {
        const char* moment;
        int frames;  // after the press
    } cases[] = {{"on the press", 0}, {"first coin", 1}, {"mid drain", 59}, {"last coin", 150},
                 {"awakening", 150 + 60}, {"awakened", 150 + 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        stats().idols[1].available = stats().idols[1].active = false;
        stats().idols[1].cost = 150;
        stats().numberOfCoinsCollected(500);
        IdolRoom* room = roomWithPanelOf(1);
        ASSERT_NE(room, nullptr);
        pressBuy(room);
        frames(c.frames);
        stats().UpdatePlayerData();  // what the background or the quit does
        const rv::ValueMap save = rv::FileUtils::getInstance()->getValueMapFromFile(stats().saveFilePath());
        ASSERT_TRUE(save.contains("idol1"));
        EXPECT_EQ(save.at("numberOfCoinsCollected").asInt(), 350);
        EXPECT_TRUE(save.at("idol1").asBool());
        EXPECT_TRUE(save.at("idol1_active").asBool()) << "a bought idol ends switched on";
        runFor(4.0);  // let the purchase end before the next case opens the room again
    }
}

TEST_F(IdolRoomPurchaseTest, ASecondPressDuringAPurchaseTakesNothingMore) {
    stats().idols[3].cost = 60;
    stats().numberOfCoinsCollected(400);
    IdolRoom* room = roomWithPanelOf(3);
    ASSERT_NE(room, nullptr);
    pressBuy(room);
    frames(30);
    pressBuy(room);  // while draining
    frames(40);
    pressBuy(room);  // after the last coin, before the awakening ends
    runFor(4.0);
    EXPECT_EQ(stats().numberOfCoinsCollected(), 340);
    EXPECT_TRUE(stats().idols[3].available);
    EXPECT_EQ(traced(kActivateSound).size(), 1u);
    pressBuy(room);  // owned and active now
    runFor(2.0);
    EXPECT_EQ(stats().numberOfCoinsCollected(), 340);
}

TEST_F(IdolRoomPurchaseTest, AFreeIdolIsAwakenedWithoutPaying) {
    stats().idols[9].cost = 0;
    stats().numberOfCoinsCollected(5);
    IdolRoom* room = roomWithPanelOf(9);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getPriceLabel()->getString(), "0");
    pressBuy(room);
    EXPECT_FALSE(room->getIdol(9)->pickable());
    runFor(3.0);
    EXPECT_TRUE(stats().idols[9].available);
    EXPECT_TRUE(stats().idols[9].active);
    EXPECT_TRUE(room->getIdol(9)->pickable()) << "no purchase is left hanging";
    EXPECT_EQ(stats().numberOfCoinsCollected(), 5);
    EXPECT_TRUE(traced(kCoinSound).empty());
    EXPECT_EQ(traced(kActivateSound).size(), 1u);

    tap(centreOf(room->getIdol(9)));
    runFor(1.3);
    EXPECT_FALSE(room->isPanelOpen());
}

TEST_F(IdolRoomPurchaseTest, OwnedIdolsAreNeverBoughtAgain) {
    stats().idols[2].available = true;
    stats().numberOfCoinsCollected(1000);
    IdolRoom* room = roomWithPanelOf(2);  // opening switches it on
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(stats().idols[2].active);
    room->PayForIdol(stats().idols[2].cost);
    frames(10);
    EXPECT_EQ(stats().numberOfCoinsCollected(), 1000);
}

TEST_F(IdolRoomPurchaseTest, RoomWithThePanelOpenDrawsWithEveryAsset) {
    stats().maxGoldEarned(350);
    stats().numberOfCoinsCollected(480);
    rv::test::LogCapture log;
    IdolRoom* room = roomWithPanelOf(5);
    ASSERT_NE(room, nullptr);
    for (const std::string& line : log.lines) ADD_FAILURE() << "unexpected log line: " << line;

    rv::RendererConfig config;
    config.headless = true;
    std::unique_ptr<rv::Renderer> renderer = rv::Renderer::create(config);
    if (!renderer) GTEST_SKIP() << "no headless renderer here";
    renderer->setViewport(rv::Director::getInstance()->getVisibleOrigin(), 1.f);
    renderer->beginFrame(rv::Color4B::BLACK);
    rv::Director::getInstance()->drawScene(*renderer);
    renderer->flush();
    int w = 0, h = 0;
    const std::vector<uint8_t> px = renderer->readPixels(&w, &h);
    ASSERT_EQ(w, 768);
    ASSERT_EQ(h, 1024);
    // The placeholder checker is pure magenta; a finished room has none of it anywhere.
    size_t magenta = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255) ++magenta;
    EXPECT_EQ(magenta, 0u);
    if (const char* dir = std::getenv("RUVANTA_SCREENSHOT_DIR")) {
        EXPECT_TRUE(renderer->saveScreenshot(std::string(dir) + "/idol_room_panel.png"));
    }
}
