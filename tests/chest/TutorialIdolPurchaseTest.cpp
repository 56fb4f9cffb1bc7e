// The new-idol notice on its own: its timeline, its two messages and its close button, which
// works from the moment it appears and sends its event once.
#include <gtest/gtest.h>

#include <string>

#include "ChestFixture.h"
#include "CustomEvents.h"
#include "TutorialIdolPurchase.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Puts the new-idol notice alone into a running scene and follows it from its first frame to its
// close event. show() sets the two flags before the notice enters the scene and then records t0,
// from which at() measures. Each row pairs the flags with the message and event they must lead to,
// and a last test closes the notice at the first moment its button exists.
struct NoticeCase {
    const char* name;
    bool forGameOver;
    bool forMonkey;
    const char* event;
    const char* text;
};

class TutorialIdolPurchaseTest : public ChestFixture, public ::testing::WithParamInterface<NoticeCase> {
  protected:
    // Must run before at() or spritesAt(), which depend on the t0 and notice it sets.
    TutorialIdolPurchase* show(const NoticeCase& c) {
        notice = TutorialIdolPurchase::create();
        notice->isGameOver(c.forGameOver);
        notice->isMonkeyIdol(c.forMonkey);
        rv::Scene* scene = rv::Scene::create();
        scene->addChild(notice, 18, 129);
        rv::Director::getInstance()->runWithScene(scene);
        t0 = now();
        return notice;
    }
    void at(double t) { runFor(t0 + t - now()); }
    // The notice's children that are plain sprites at z-order `z`, in order of arrival.
    std::vector<rv::Sprite*> spritesAt(int z) const {
        std::vector<rv::Sprite*> out;
        // Child order is kept, and the test relies on it to tell the sign from the explorer, both
        // at z-order 3.
        for (rv::Node* c : notice->getChildren())
            if (auto* s = dynamic_cast<rv::Sprite*>(c); s && c->getLocalZOrder() == z) out.push_back(s);
        return out;
    }
    TutorialIdolPurchase* notice = nullptr;
    double t0 = 0;
};

TEST_P(TutorialIdolPurchaseTest, TimelineMessageAndOneCloseEvent) {
    const NoticeCase& c = GetParam();
    show(c);
    const rv::Size visible = rv::Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;

    std::vector<rv::Sprite*> backdrop = spritesAt(1);
    ASSERT_EQ(backdrop.size(), 1u);
    EXPECT_EQ(backdrop[0]->getPosition(), rv::Vec2(w / 2.f, h / 2.f));

    // Just before 1.0 s the backdrop is still fading in and there is neither button nor swipe
    // sound; one frame later all three have changed together.
    at(1.0 - kFrame);
    EXPECT_LT(backdrop[0]->getOpacity(), 255);
    EXPECT_EQ(notice->getCloseButton(), nullptr);
    EXPECT_TRUE(traced("sound oneshot event:/SFX/HUD/RV_SFX_Generic_Swipe").empty());
    at(1.0);
    EXPECT_EQ(backdrop[0]->getOpacity(), 255);
    ASSERT_NE(notice->getCloseButton(), nullptr);
    ASSERT_NE(notice->getMessage(), nullptr);
    EXPECT_EQ(notice->getMessage()->getString(), c.text);
    EXPECT_EQ(traced("sound oneshot event:/SFX/HUD/RV_SFX_Generic_Swipe").size(), 1u);

    std::vector<rv::Sprite*> front = spritesAt(3);
    // Fatal on a wrong count, because the next lines index both entries.
    ASSERT_EQ(front.size(), 2u);  // the sign, then the explorer
    rv::Sprite* sign = front[0];
    rv::Sprite* explorer = front[1];
    EXPECT_TRUE(showsFrame(sign, "dialogWindow.png"));
    // As a child of the sign, the message moves along with it.
    EXPECT_EQ(notice->getMessage()->getParent(), sign);
    const float signH = sign->getContentSize().height;
    // The sign waits exactly its own height above its final place at h + 16, so it drops by signH.
    EXPECT_NEAR(sign->getPositionY(), h + 16.f + signH, 1e-3);
    EXPECT_FLOAT_EQ(explorer->getPositionX(), w / 2.f);
    EXPECT_GT(explorer->getPositionY(), h) << "the explorer starts above the screen";

    rv::MenuItemImage* close = notice->getCloseButton();
    const rv::Size bs = close->getContentSize();
    EXPECT_FLOAT_EQ(close->getScale(), 0.5f);
    // The content size is unscaled. At scale 0.5 a button 100 wide is drawn 50 wide, and its
    // position lies 25 + 6 = 31 from the edge; with a centred anchor that leaves a margin of 6.
    // The height works the same way.
    EXPECT_FLOAT_EQ(close->getPositionX(), w - bs.width / 4.f - 6.f);
    EXPECT_FLOAT_EQ(close->getPositionY(), bs.height / 4.f + 6.f);

    // The moves follow one another: the explorer has landed by 1.5 s while the sign has not moved
    // yet, and the sign is down by 2.0 s.
    at(1.5);
    EXPECT_NEAR(explorer->getPositionY(), 32.f, 1e-3);
    EXPECT_NEAR(sign->getPositionY(), h + 16.f + signH, 1e-3);
    // Counted over all children, so a second emitter would fail the test as surely as a missing
    // one.
    int sparkles = 0;
    for (rv::Node* ch : notice->getChildren())
        if (auto* p = dynamic_cast<rv::ParticleSystemQuad*>(ch)) {
            ++sparkles;
            EXPECT_EQ(p->getLocalZOrder(), 4);
            EXPECT_EQ(p->getPosition(), rv::Vec2(w / 2.f + 66.5f, 478.f));
            EXPECT_EQ(p->getDuration(), -1.f);
        }
    EXPECT_EQ(sparkles, 1);
    at(2.0);
    EXPECT_NEAR(sign->getPositionY(), h + 16.f, 1e-3);

    // Closing: once, whatever the number of presses.
    int heard = 0;
    rv::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        c.event, [&](rv::EventCustom*) { ++heard; });
    pressNode(close);
    // The second press finds the same button still there but must send nothing; both the listener
    // and the trace have to show a single event.
    pressNode(close);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(traced(std::string("event ") + c.event).size(), 1u);
    EXPECT_EQ(notice->getParent() != nullptr, true) << "the notice leaves it to its owner to remove it";
}

// The game-over flag changes only the event and the monkey flag only the text: the first two rows
// share an event, the first and third a message.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TutorialIdolPurchaseTest,
    ::testing::Values(NoticeCase{"AfterChest", false, false, CustomEvents::kNewIdolNextLevel,
                                 TutorialIdolPurchase::kNewIdolText},
                      NoticeCase{"MonkeyAfterChest", false, true, CustomEvents::kNewIdolNextLevel,
                                 TutorialIdolPurchase::kMonkeyText},
                      NoticeCase{"AtGameOver", true, false, CustomEvents::kNewIdolGameOver,
                                 TutorialIdolPurchase::kNewIdolText}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither flag is set here, so this also covers the defaults, which lead to the next-level event.
// The event is checked by its literal name, so changing the constant's value would fail here.
TEST_F(ChestFixture, NoticeClosesAsSoonAsItsButtonExists) {
    auto* notice = TutorialIdolPurchase::create();
    rv::Scene* scene = rv::Scene::create();
    scene->addChild(notice, 18, 129);
    rv::Director::getInstance()->runWithScene(scene);
    // 1.0 s is when the button appears; the sign does not reach its place until 2.0 s, so closing
    // must not wait for it.
    runFor(1.0);
    ASSERT_NE(notice->getCloseButton(), nullptr);
    pressNode(notice->getCloseButton());  // the sign is still above the screen
    EXPECT_EQ(traced("event NEW_IDOL_NL").size(), 1u);
}

}  // namespace
