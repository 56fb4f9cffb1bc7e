// The shake's cadence and return, a shake over a shake, and fgRangeRand's closed range.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include "BoardFixture.h"
#include "ShakeAction.h"
#include "engine/scene/Node.h"

namespace {

// Sets the 48-bit lrand48 state so that the next call returns `next` (the top 31 bits of the
// following state): the state is stepped back through the generator's recurrence.
void forceNextLrand48(uint32_t next) {
    const uint64_t a = 0x5DEECE66DULL, c = 0xB, mask = (1ULL << 48) - 1;
    uint64_t aInverse = 1;  // Newton's iteration for the inverse of an odd number mod 2^48
    for (int i = 0; i < 6; ++i) aInverse = (aInverse * (2 - a * aInverse)) & mask;
    uint64_t following = (static_cast<uint64_t>(next) << 17) & mask;
    uint64_t state = ((following - c) * aInverse) & mask;
    unsigned short seed[3] = {static_cast<unsigned short>(state), static_cast<unsigned short>(state >> 16),
                              static_cast<unsigned short>(state >> 32)};
    seed48(seed);
}

TEST(FgRangeRand, StaysInRangeAndReachesBothEnds) {
    srand48(7);
    for (int i = 0; i < 20000; ++i) {
        float v = fgRangeRand(-8.f, 8.f);
        ASSERT_GE(v, -8.f);
        ASSERT_LE(v, 8.f);
    }
    forceNextLrand48(0);
    EXPECT_EQ(fgRangeRand(-8.f, 8.f), -8.f);
    // The largest draw rounds to 2^31 in float, which gives max itself.
    forceNextLrand48(0x7fffffffu);
    EXPECT_EQ(fgRangeRand(-8.f, 8.f), 8.f);
    forceNextLrand48(0x40000000u);
    EXPECT_EQ(fgRangeRand(-8.f, 8.f), 0.f);
}

class ShakeTest : public boardtest::BoardTest {};

TEST_F(ShakeTest, JumpsAboutEveryTwentiethAndReturnsHome) {
    rv::Node* node = rv::Node::create();
    layer->addChild(node);
    node->setPosition(100, 200);
    node->runAction(ShakeAction::actionWithDuration(1.0f, 8.f, 4.f));
    std::set<std::pair<float, float>> seen;
    int moves = 0;
    rv::Vec2 last = node->getPosition();
    for (int f = 0; f < 59; ++f) {
        frames(1);
        rv::Vec2 p = node->getPosition();
        ASSERT_LE(std::abs(p.x - 100.f), 8.f);
        ASSERT_LE(std::abs(p.y - 200.f), 4.f);
        if (p.x != last.x || p.y != last.y) ++moves;
        seen.insert({p.x, p.y});
        last = p;
    }
    // 59 frames of a 1 s shake: a jump every third frame at most, never every frame.
    EXPECT_GE(moves, 15);
    EXPECT_LE(moves, 20);
    EXPECT_GE(seen.size(), 10u);
    frames(1);
    EXPECT_EQ(node->getPosition(), rv::Vec2(100, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ShakeTest, LongShakeStillJumpsAboutTwentyTimes) {
    rv::Node* node = rv::Node::create();
    layer->addChild(node);
    auto* shake = ShakeAction::actionWithDuration(10.0f, 5.f);
    EXPECT_EQ(shake->getStrengthX(), 5.f);
    EXPECT_EQ(shake->getStrengthY(), 5.f);
    node->runAction(shake);
    int moves = 0;
    rv::Vec2 last = node->getPosition();
    for (int f = 0; f < 599; ++f) {
        frames(1);
        if (node->getPosition() != last) ++moves;
        last = node->getPosition();
    }
    EXPECT_GE(moves, 18);
    EXPECT_LE(moves, 20);
}

TEST_F(ShakeTest, StoppedEarlyReturnsHome) {
    rv::Node* node = rv::Node::create();
    layer->addChild(node);
    node->setPosition(10, 10);
    node->runAction(ShakeAction::actionWithDuration(1.0f, 8.f));
    frames(20);
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), rv::Vec2(10, 10));
}

TEST_F(ShakeTest, ShakeOverAShakeEndsWhereTheSecondStarted) {
    rv::Node* node = rv::Node::create();
    layer->addChild(node);
    node->setPosition(300, 300);
    node->runAction(ShakeAction::actionWithDuration(1.0f, 8.f));
    frames(10);
    while (node->getPosition() == rv::Vec2(300, 300)) frames(1);  // until the first has moved it
    rv::Vec2 moved = node->getPosition();
    auto* second = ShakeAction::actionWithDuration(1.0f, 8.f);
    node->runAction(second);
    EXPECT_EQ(second->getInitialX(), moved.x);
    EXPECT_EQ(second->getInitialY(), moved.y);
    seconds(2.0);
    EXPECT_EQ(node->getPosition(), moved);
}

TEST(ShakeAction, CannotBeReversedOrCopied) {
    auto* shake = ShakeAction::actionWithDuration(1.0f, 8.f);
    EXPECT_EQ(shake->reverse(), nullptr);
    EXPECT_EQ(shake->clone(), nullptr);
    rv::AutoreleasePool::getInstance().drain();
}

}  // namespace
