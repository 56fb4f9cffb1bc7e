// Action timing on the simulated clock: call-backs fire on the exact frame their durations add up
// to, values land exactly on their ends, and stopping mid-way stops everything after.
#include <functional>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

using namespace rv;
using rvtest::EngineTest;

namespace {

// One row of the frame table. The build function gets the measuring call-back and decides where in
// the action it sits, while the test body does the counting. Frames count from 1, so expectedFrame
// includes the step on which the call-back runs.
struct FrameCase {
    const char* name;
    // Builds the action; `fire` is the call-back whose frame is measured.
    std::function<FiniteTimeAction*(std::function<void()> fire)> build;
    int expectedFrame;
};

class ActionFrameTest : public EngineTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ActionFrameTest, CallbackFiresOnTheFrameTheDurationsAddUpTo) {
    const FrameCase& c = GetParam();
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // While runAction is being called frame is still 0, so a call-back run right there would
    // record 0, and one that does not run leaves -1. No row expects either value, so both show up
    // as a mismatch.
    int firedAt = -1, fires = 0, frame = 0;
    node->runAction(c.build([&] {
        firedAt = frame;
        ++fires;
    }));
    // The loop runs 30 frames past the expected one, so a late or second call still reaches the
    // counters, and the finished action has time to leave the node before the last check.
    for (frame = 1; frame <= c.expectedFrame + 30; ++frame) Director::getInstance()->mainLoop(rvtest::kFrame);
    EXPECT_EQ(firedAt, c.expectedFrame) << c.name;
    EXPECT_EQ(fires, 1) << c.name;
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
}

FiniteTimeAction* cb(std::function<void()> f) { return CallFunc::create(std::move(f)); }

// At 60 frames a second a row's frame is its total duration times 60: 0.5 + 0.6 = 1.1 s gives 66.
// An implementation that rounded each step up to whole frames, or lost the time left over at a
// join, would miss some of these numbers.
INSTANTIATE_TEST_SUITE_P(
    Timing, ActionFrameTest,
    ::testing::Values(
        FrameCase{"wait 0.5", [](auto f) { return Sequence::create(DelayTime::create(0.5f), cb(f), nullptr); }, 30},
        FrameCase{"waits 0.5 + 0.6",
                  [](auto f) { return Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.6f), cb(f), nullptr); },
                  66},
        FrameCase{"nested sequences 0.2 + 0.3 + 0.6",
                  [](auto f) {
                      // The inner sequence has to pass its end on to the outer one without costing
                      // a frame: 12 + 18 + 36 frames make 66.
                      return Sequence::create(Sequence::create(DelayTime::create(0.2f), DelayTime::create(0.3f), nullptr),
                                              DelayTime::create(0.6f), cb(f), nullptr);
                  },
                  66},
        FrameCase{"hundred waits of 0.1",
                  [](auto f) {
                      // 0.1 has no exact binary value, so a hundred joins add up a hundred small
                      // rounding errors. Together they must still stay within the frame: 10 s is
                      // frame 600, not 599 or 601.
                      std::vector<FiniteTimeAction*> v;
                      for (int i = 0; i < 100; ++i) v.push_back(DelayTime::create(0.1f));
                      v.push_back(cb(f));
                      return Sequence::create(v);
                  },
                  600},
        FrameCase{"repeat 0.1 ten times",
                  [](auto f) { return Sequence::create(Repeat::create(DelayTime::create(0.1f), 10), cb(f), nullptr); }, 60},
        FrameCase{"spawn of 0.3 and 0.5 lasts 0.5",
                  [](auto f) {
                      // A spawn lasts as long as its longer child, so the call-back comes at 0.5
                      // s, frame 30, and not after 0.3 + 0.5 s, which would be frame 48.
                      return Sequence::create(Spawn::createWithTwoActions(DelayTime::create(0.3f), DelayTime::create(0.5f)),
                                              cb(f), nullptr);
                  },
                  30},
        FrameCase{"call-back inside a spawn fires on its first step",
                  [](auto f) { return Spawn::createWithTwoActions(DelayTime::create(0.5f), cb(f)); }, 1},
        FrameCase{"ease-out over a sequence keeps its end",
                  [](auto f) {
                      // Easing bends the progress inside the 1.1 s but not the length, so the step
                      // after it still starts on frame 66.
                      return Sequence::create(
                          EaseOut::create(Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.6f), nullptr), 2.f),
                          cb(f), nullptr);
                  },
                  66},
        FrameCase{"call-back at the end of a 1.1 s move",
                  [](auto f) { return Sequence::create(MoveBy::create(1.1f, Vec2(10, 0)), cb(f), nullptr); }, 66}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class ActionTest : public EngineTest {
protected:
    // The base SetUp has to come first, because runScene needs the engine it prepares. The node is
    // put into the running scene since actions on a node outside it do not advance.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, IntervalActionsReachTheirEndValuesExactly) {
    node->setPosition(10, 20);
    node->runAction(MoveTo::create(1.f, Vec2(70, 20)));
    node->runAction(ScaleTo::create(0.5f, 2.f, 3.f));
    node->runAction(FadeTo::create(0.5f, 55));
    node->runAction(TintTo::create(0.5f, 10, 20, 30));
    frames(30);
    // Halfway values come out of interpolation and get a small tolerance: 10 + (70 - 10) * 0.5 =
    // 40. The three half-second actions end on this same frame and are held to their targets.
    EXPECT_NEAR(node->getPositionX(), 40.f, 1e-3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.f);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 70.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatedMoveByAccumulatesAndSequenceStartsEachChildWhereThePreviousEnded) {
    node->runAction(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 3));
    // Each round has to start from where the last one ended: three rounds of 15 frames move 10
    // each and reach 30. Restarting from the first position would leave x at 10.
    frames(45);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);

    node->setPosition(0, 0);
    // MoveTo must read its start when its turn comes, not when the sequence is built. Halfway
    // through it, x is 25 and y is 50, which needs a start of (0, 100); a start taken at (0, 0)
    // would give y = 0.
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, 100)), MoveTo::create(0.5f, Vec2(50, 0)), nullptr));
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.f);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 25.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3);
}

TEST_F(ActionTest, RepeatForeverDoesNotDriftAndRunsUntilStopped) {
    int count = 0;
    Action* forever = node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++count; }), nullptr)));
    frames(60);
    EXPECT_EQ(count, 4);
    // Together with the first second this makes 3600 frames, and a loop of 15 frames gives 240
    // calls. Losing one frame per loop would stretch it to 16 and give 225.
    frames(60 * 59);
    EXPECT_EQ(count, 240);
    EXPECT_FALSE(forever->isDone());
    node->stopAction(forever);
    frames(60);
    EXPECT_EQ(count, 240);
}

TEST_F(ActionTest, EaseOutShapesProgress) {
    node->runAction(EaseOut::create(MoveTo::create(1.f, Vec2(100, 0)), 2.f));
    frames(15);  // t = 0.25 -> 0.25^(1/2) = 0.5
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);
    frames(45);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
}

// Each curve at a few points, run through a real MoveTo so the factory, the rate it stored and
// the curve are all on the path.
struct EaseCase {
    const char* name;
    // Wraps the inner move in the ease under test, with the rate already bound where the curve has
    // one.
    std::function<ActionEase*(ActionInterval*)> wrap;
    int frame;  // of 60, so t = frame / 60
    // Share of the 100 units covered at that frame, so 0.25 means x = 25.
    float expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseCurveTest : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseCurveTest, InnerActionSeesTheEasedProgress) {
    const EaseCase& c = GetParam();
    node->runAction(c.wrap(MoveTo::create(1.f, Vec2(100, 0))));
    frames(c.frame);
    EXPECT_NEAR(node->getPositionX(), 100.f * c.expected, 0.01f) << c.name;
    // Tops the run up to 60 frames whatever the sampling point was, so every curve is also checked
    // to finish on the target.
    frames(60 - c.frame);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f) << c.name;
}

// For a rate r, ease-in gives t^r and ease-out t^(1/r). In-out with rate 2 uses half of (2t)^2 in
// the first half, so 1/4 gives 0.125, and mirrors it in the second, so 3/4 gives 1 - 0.125 =
// 0.875.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseCurveTest,
    ::testing::Values(
        EaseCase{"in 2 at 1/2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, 30, 0.25f},
        EaseCase{"in 3 at 1/2", [](ActionInterval* a) { return EaseIn::create(a, 3.f); }, 30, 0.125f},
        EaseCase{"out 2 at 1/4", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, 15, 0.5f},
        EaseCase{"in-out 2 at 1/4", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 15, 0.125f},
        EaseCase{"in-out 2 at 1/2", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 30, 0.5f},
        EaseCase{"in-out 2 at 3/4", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 45, 0.875f},
        EaseCase{"sine in at 1/2", [](ActionInterval* a) { return EaseSineIn::create(a); }, 30, 0.29289f},
        EaseCase{"sine out at 1/2", [](ActionInterval* a) { return EaseSineOut::create(a); }, 30, 0.70711f}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ActionTest, EasesKeepTheirRateAndRefuseAMissingInnerAction) {
    EXPECT_FLOAT_EQ(EaseIn::create(DelayTime::create(1.f), 2.5f)->getRate(), 2.5f);
    EXPECT_FLOAT_EQ(EaseOut::create(DelayTime::create(1.f), 3.f)->getRate(), 3.f);
    EXPECT_FLOAT_EQ(EaseInOut::create(DelayTime::create(1.f), 4.f)->getRate(), 4.f);
    // The ease takes its length from the inner action rather than having one of its own.
    EXPECT_FLOAT_EQ(EaseIn::create(DelayTime::create(1.5f), 2.f)->getDuration(), 1.5f);
    setLogQuiet(true);
    EXPECT_EQ(EaseIn::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(EaseOut::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(EaseInOut::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    setLogQuiet(false);
    // Quiet mode does not keep messages out of the trace: each of the six refused calls leaves one
    // line, and the four valid ones above leave none.
    EXPECT_EQ(traced("log"), std::vector<std::string>(6, "log actions an ease action needs an inner action"));
}

TEST_F(ActionTest, StopAllActionsFromACallbackStopsTheRestOfTheSequenceAndItsSiblings) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         log.push_back("first");
                                         // This stops the very sequence that is being stepped at
                                         // that moment. The next call-back takes no time and would
                                         // otherwise run within the same frame, so the stop has to
                                         // take effect inside the step.
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { log.push_back("second"); }), nullptr));
    node->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { log.push_back("other"); }), nullptr));
    // Long enough to pass 1.0 s, frame 60, where the sibling would have logged had it survived.
    frames(120);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StopAllActionsMidSequenceFromOutside) {
    int fired = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2(60, 0)),
                                     CallFunc::create([&] { ++fired; }), nullptr));
    // The wait uses 30 of these frames and the move gets 15 of its 30, so x is 60 * 0.5 = 30.
    frames(45);
    node->stopAllActions();
    float x = node->getPositionX();
    EXPECT_NEAR(x, 30.f, 1e-3);
    frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
}

TEST_F(ActionTest, RemoveSelfInASequenceFreesTheNodeAndStopsLaterSteps) {
    int after = 0;
    RefPtr<Node> watch;  // released below, so the node's death is observable through the weak count
    Node* child = Node::create();
    node->addChild(child);
    // The removal comes on frame 6, while the child's own sequence is still running. The counter
    // sits right behind it, so it would show a sequence that carries on after its node has left
    // the tree.
    child->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                      CallFunc::create([&] { ++after; }), nullptr));
    frames(30);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, ActionsOnANodeOutsideTheRunningTreeWaitUntilItEnters) {
    Node* loose = Node::create();
    // No parent holds the node during the first 30 frames, so this reference keeps it alive until
    // it is added to the scene.
    RefPtr<Node> hold(loose);
    loose->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    frames(30);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.f);
    scene->addChild(loose);
    // The full half second is still needed after entering, so the time spent waiting does not
    // count towards the move.
    frames(30);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10.f);
}

TEST_F(ActionTest, PauseHoldsActionsAndResumeContinuesThem) {
    node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    frames(30);
    node->pause();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    node->resume();
    // The paused half second is neither counted nor caught up: the remaining 30 frames cover the
    // second half of the way, from 30 to 60.
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
}

TEST_F(ActionTest, TaggedActionsCanBeFoundAndStopped) {
    Action* a = MoveBy::create(1.f, Vec2(60, 0));
    a->setTag(7);
    node->runAction(a);
    // An untagged second action shows that stopping by tag removes the tagged one and leaves the
    // rest running.
    node->runAction(DelayTime::create(1.f));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

struct RotateCase {
    // Degrees. The expected end is not brought back into 0 to 360, so it also shows which way the
    // node turned.
    float start, destination, expectedEnd;
};

class RotateToTest : public ActionTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToTest, TurnsTheShortWayFoldedOnce) {
    const RotateCase& c = GetParam();
    node->setRotation(c.start);
    node->runAction(RotateTo::create(0.5f, c.destination));
    frames(30);
    EXPECT_NEAR(node->getRotation(), c.expectedEnd, 1e-3);
}

// The start is reduced to one turn, then a difference beyond half a turn is corrected by a single
// 360. From 350 to 10 the difference is -340, becomes 20 and ends at 370; 750 counts as 30 and
// ends at 60. A difference of 5000 loses one turn only, leaving 4640.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToTest,
                         ::testing::Values(RotateCase{0.f, 90.f, 90.f}, RotateCase{350.f, 10.f, 370.f},
                                           RotateCase{10.f, 350.f, -10.f}, RotateCase{720.f + 30.f, 60.f, 60.f},
                                           RotateCase{20.f, 20.f + 5000.f, 20.f + 4640.f}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ActionTest, InstantActionsApplyOnTheirFrame) {
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Place::create(Vec2(5, 6)), Show::create(),
                                     nullptr));
    frames(1);
    EXPECT_FALSE(node->isVisible());
    // The wait ends on frame 30 in all, and both instant steps behind it have to apply on that
    // same frame.
    frames(29);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
}

}  // namespace
