#include <gtest/gtest.h>

#include "GameFixture.h"
#include "Pat.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

class PatTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene = rv::Scene::create();
        rv::Director::getInstance()->runWithScene(scene);
        pat = Pat::createWithSpriteFrameName("Idle_f00.png");
        ASSERT_NE(pat, nullptr);
        pat->setPosition(384.f, -65.f);
        pat->setState(PAT_IDLE);
        scene->addChild(pat, 9);
        pat->initAnims();
    }

    rv::Scene* scene = nullptr;
    Pat* pat = nullptr;
};

TEST_F(PatTest, UnknownFirstFrameGivesNoCharacter) {
    EXPECT_EQ(Pat::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(Pat::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(PatTest, WalksInToSixtyFiveInOneSecond) {
    pat->enterTheTemple();
    runFor(0.5);
    EXPECT_NEAR(pat->getPositionY(), 0.f, 3.f);
    runFor(0.55);
    EXPECT_EQ(pat->getPosition(), rv::Vec2(384.f, 65.f));
    EXPECT_EQ(pat->getState(), PAT_IDLE);
}

TEST_F(PatTest, PanicDuringTheWalkStopsItWhereItStands) {
    pat->enterTheTemple();
    runFor(0.5);
    const rv::Vec2 stoppedAt = pat->getPosition();
    pat->panic();
    EXPECT_EQ(pat->getState(), PAT_PANIC);
    runFor(2.0);
    EXPECT_EQ(pat->getPosition(), stoppedAt);
}

TEST_F(PatTest, SecondPanicRestartsTheWaitAndIdlingResumesAfterTheLastOne) {
    pat->panic();
    runFor(2.0);
    pat->panic();
    // Left alone, the first panic would be idle again by 6.6 s at the latest (5.0 s wait + 1.6 s
    // idle); the second one cannot end before 2.0 + 3.5 + 1.6 = 7.1 s.
    runFor(5.0);
    EXPECT_EQ(pat->getState(), PAT_PANIC);
    // Longest draw: 5.0 s wait + 1.6 s idle.
    runFor(1.7);
    EXPECT_EQ(pat->getState(), PAT_IDLE);
    // Back in the idle loop: the next idle step is scheduled.
    EXPECT_GT(pat->getNumberOfRunningActions(), 0u);
}

TEST_F(PatTest, RunAndPickupNeverReturnToIdling) {
    for (PAT_STATES expected : {PAT_RUNNING, PAT_PICKUP}) {
        SCOPED_TRACE(expected);
        if (expected == PAT_RUNNING) {
            pat->runToTreasure();
        } else {
            pat->spin();
        }
        EXPECT_EQ(pat->getState(), expected);
        runFor(12.0);
        EXPECT_EQ(pat->getState(), expected);
        EXPECT_EQ(pat->getNumberOfRunningActions(), 0u);
    }
    // The run ends at the chest.
    pat->runToTreasure();
    runFor(1.6);
    EXPECT_EQ(pat->getPosition(), rv::Vec2(384.f, 925.f));
}

TEST_F(PatTest, IdleStepSchedulesOnlyWhileIdle) {
    for (PAT_STATES state : {PAT_RUNNING, PAT_PICKUP, PAT_PANIC}) {
        pat->stopAllActions();
        pat->setState(state);
        pat->update();
        EXPECT_EQ(pat->getNumberOfRunningActions(), 0u) << "state " << state;
    }
    pat->setState(PAT_IDLE);
    pat->update();
    EXPECT_EQ(pat->getNumberOfRunningActions(), 1u);
}

TEST_F(PatTest, IdleLoopKeepsGoingOnItsOwn) {
    // Each idle step waits 1.5 to 5.0 s then idles for 1.6 s; over 60 s the loop must still run.
    for (int i = 0; i < 10; ++i) {
        runFor(6.0);
        EXPECT_EQ(pat->getNumberOfRunningActions(), 1u);
    }
}

}  // namespace
