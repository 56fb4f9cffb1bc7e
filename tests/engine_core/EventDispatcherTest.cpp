// Dispatch order across fixed and scene-graph priorities, claiming and swallowing touches,
// changes to the listeners during a dispatch, and the trace lines of events and touches.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

using namespace rv;
using rvtest::EngineTest;
using Code = EventTouch::EventCode;

namespace {

// Each test registers listeners built by the helpers below, sends an event or a touch through
// `dispatcher`, and compares the inherited `log` with the expected entries in order. The callbacks
// write through a captured `this`, so no listener may fire once the fixture is gone.
class DispatchTest : public EngineTest {
protected:
    // The base SetUp has to come first: it resets the Director and gives it a view, and the scene
    // started here must be the one running after that reset.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        dispatcher = Director::getInstance()->getEventDispatcher();
    }
    // Without a parent the node goes straight under the running scene. The caller gets no
    // reference of its own: the tree keeps the node alive.
    Node* addNode(int z, Node* parent = nullptr) {
        Node* n = Node::create();
        (parent ? parent : scene)->addChild(n, z);
        return n;
    }
    EventListenerCustom* custom(const std::string& tag, const std::string& name = "PING") {
        return EventListenerCustom::create(name, [this, tag](EventCustom*) { log.push_back(tag); });
    }
    // `claim` is what onTouchBegan returns and `swallow` is a flag on the listener, so a test can
    // set the two apart. Moved and ended log unconditionally: such a line means the dispatcher
    // delivered that phase.
    EventListenerTouchOneByOne* oneByOne(const std::string& tag, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, tag, claim](Touch* t, Event*) {
            log.push_back(tag + " began " + std::to_string(t->getID()));
            return claim;
        };
        l->onTouchMoved = [this, tag](Touch* t, Event*) { log.push_back(tag + " moved " + std::to_string(t->getID())); };
        l->onTouchEnded = [this, tag](Touch* t, Event*) { log.push_back(tag + " ended " + std::to_string(t->getID())); };
        return l;
    }
    // Logs one line per call, not per touch, so the log also shows how touches were batched: ids 0
    // and 2 in one call give "all began 0 2".
    EventListenerTouchAllAtOnce* allAtOnce(const std::string& tag) {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this, tag](const std::vector<Touch*>& ts, Event*) {
            std::string ids;
            for (Touch* t : ts) ids += " " + std::to_string(t->getID());
            log.push_back(tag + " began" + ids);
        };
        return l;
    }
    void touch(Code phase, std::vector<TouchInput::Point> points) { dispatcher->dispatchTouches(phase, points); }

    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
};

TEST_F(DispatchTest, FixedNegativeThenSceneGraphFrontMostFirstThenFixedPositive) {
    Node* back = addNode(0);
    Node* front = addNode(5);
    Node* frontChild = addNode(-1, front);  // drawn before `front` itself, so behind it
    Node* middle = addNode(1);
    dispatcher->addEventListenerWithFixedPriority(custom("fixed+2"), 2);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("back"), back);
    dispatcher->addEventListenerWithFixedPriority(custom("fixed-1"), -1);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("frontChild"), frontChild);
    dispatcher->addEventListenerWithFixedPriority(custom("fixed+1"), 1);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("front"), front);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("middle"), middle);
    dispatcher->addEventListenerWithFixedPriority(custom("fixed-5"), -5);
    // No priority is given here, yet "added" lands between fixed+1 and fixed+2: it acts as fixed
    // priority 1 and, being registered after fixed+1, follows it.
    dispatcher->addCustomEventListener("PING", [this](EventCustom*) { log.push_back("added"); });
    dispatcher->addEventListenerWithFixedPriority(custom("other", "PONG"), 1);
    dispatcher->dispatchCustomEvent("PING");
    // The scene-graph part is the drawing order reversed. Drawing goes back (z 0), middle (z 1),
    // frontChild (z -1 under front), front (z 5), so the event goes front, frontChild, middle,
    // back.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-5", "fixed-1", "front", "frontChild", "middle", "back", "fixed+1",
                                             "added", "fixed+2"}));
}

TEST_F(DispatchTest, CustomEventIsTracedBeforeListenersRunAndCarriesItsUserData) {
    int payload = 42;
    dispatcher->addCustomEventListener("TILE_SELECTED", [&](EventCustom* e) {
        log.push_back("listener " + std::to_string(*static_cast<int*>(e->getUserData())));
        // Counts the trace from inside the callback: a 1 here means the line was written before
        // the listener ran, which a check after the dispatch could not tell.
        log.push_back("traced " + std::to_string(traced("event").size()));
    });
    dispatcher->dispatchCustomEvent("TILE_SELECTED", &payload);
    EXPECT_EQ(log, (std::vector<std::string>{"listener 42", "traced 1"}));
    EXPECT_EQ(traced("event"), std::vector<std::string>{"event TILE_SELECTED"});
}

TEST_F(DispatchTest, ListenersOfPausedOrStoppedNodesAndDisabledListenersAreSkipped) {
    Node* paused = addNode(0);
    Node* detached = Node::create();
    RefPtr<Node> hold(detached);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("paused"), paused);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("detached"), detached);
    auto* disabled = custom("disabled");
    dispatcher->addEventListenerWithFixedPriority(disabled, 1);
    disabled->setEnabled(false);
    paused->pause();
    // Three listeners, three separate reasons for silence: a paused node, a node outside the
    // running scene, and a listener switched off.
    dispatcher->dispatchCustomEvent("PING");
    EXPECT_TRUE(log.empty());
    // Lifting each obstacle is enough; none of the listeners is registered again. The check below
    // counts entries and leaves their order open.
    paused->resume();
    scene->addChild(detached);
    disabled->setEnabled(true);
    dispatcher->dispatchCustomEvent("PING");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(DispatchTest, RemovedDuringDispatchStopsAtOnceAddedTakesPartFromTheNextDispatch) {
    EventListenerCustom* later = custom("later");
    // Declared before it is assigned because the lambda captures the variable by reference and
    // reads it only when the handler runs.
    EventListenerCustom* self = nullptr;
    self = EventListenerCustom::create("PING", [&](EventCustom*) {
        log.push_back("self");
        dispatcher->removeEventListener(later);
        // Removes the listener whose callback is running. The next line still uses the callback's
        // captures, so the listener has to outlive this call.
        dispatcher->removeEventListener(self);
        // Priority -10 sorts ahead of the running listener at 1, yet it does not join this
        // dispatch; the second PING is the first to reach it.
        dispatcher->addEventListenerWithFixedPriority(custom("new"), -10);
    });
    dispatcher->addEventListenerWithFixedPriority(self, 1);
    dispatcher->addEventListenerWithFixedPriority(later, 2);
    dispatcher->dispatchCustomEvent("PING");
    EXPECT_EQ(log, std::vector<std::string>{"self"});
    log.clear();
    dispatcher->dispatchCustomEvent("PING");
    EXPECT_EQ(log, std::vector<std::string>{"new"});
}

TEST_F(DispatchTest, RemoveAllDuringANestedDispatchStopsBothLevels) {
    dispatcher->addCustomEventListener("OUTER", [&](EventCustom*) {
        log.push_back("outer");
        dispatcher->dispatchCustomEvent("INNER");
        log.push_back("outer after inner");
    });
    dispatcher->addCustomEventListener("INNER", [&](EventCustom*) {
        log.push_back("inner");
        // Clears the list while two dispatches are under way. The callbacks already running still
        // finish, hence "outer after inner", but "inner 2" and "outer 2", both registered and
        // waiting, are no longer called.
        dispatcher->removeAllEventListeners();
    });
    dispatcher->addCustomEventListener("INNER", [&](EventCustom*) { log.push_back("inner 2"); });
    dispatcher->addCustomEventListener("OUTER", [&](EventCustom*) { log.push_back("outer 2"); });
    dispatcher->dispatchCustomEvent("OUTER");
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "outer after inner"}));
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(DispatchTest, ANodesDestructorRemovesItsListeners) {
    Node* n = addNode(0);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("n"), n);
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    // Drops the scene's reference only. The pool still holds the one left by Node::create(), so
    // the destructor runs at the drain below and `n` must not be used after it.
    n->removeFromParent();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    dispatcher->dispatchCustomEvent("PING");
    EXPECT_TRUE(log.empty());
}

TEST_F(DispatchTest, AListenerIsRegisteredOnceAndItsCloneListensForAnotherNode) {
    Node* a = addNode(0);
    Node* b = addNode(1);
    a->setTag(1);
    b->setTag(2);
    // The callback asks the event for its current target instead of capturing a node, so the clone
    // can share the callback and still report its own node.
    auto* l = EventListenerCustom::create(
        "PING", [this](EventCustom* e) { log.push_back(std::to_string(e->getCurrentTarget()->getTag())); });
    dispatcher->addEventListenerWithSceneGraphPriority(l, a);
    rv::setLogQuiet(true);
    dispatcher->addEventListenerWithSceneGraphPriority(l, b);  // refused: already registered
    rv::setLogQuiet(false);
    dispatcher->addEventListenerWithSceneGraphPriority(l->clone(), b);
    dispatcher->dispatchCustomEvent("PING");
    // Node b has z 1 and a has z 0, so the clone on b hears the event first.
    EXPECT_EQ(log, (std::vector<std::string>{"2", "1"}));
}

TEST_F(DispatchTest, RefusedRegistrationsLogOneLineEachAndLeaveTheListenerAsItWas) {
    Node* a = addNode(0);
    Node* b = addNode(1);
    a->setTag(1);
    b->setTag(2);
    auto* held = EventListenerCustom::create(
        "PING", [this](EventCustom* e) { log.push_back("held " + std::to_string(e->getCurrentTarget()->getTag())); });
    dispatcher->addEventListenerWithSceneGraphPriority(held, a);
    auto* noCallbacks = EventListenerTouchOneByOne::create();
    // Quiet mode does not keep messages out of the trace, which is where the check below reads
    // them.
    rv::setLogQuiet(true);
    dispatcher->addEventListenerWithSceneGraphPriority(held, nullptr);
    dispatcher->addEventListenerWithSceneGraphPriority(nullptr, a);
    dispatcher->addEventListenerWithFixedPriority(nullptr, 3);
    dispatcher->addEventListenerWithSceneGraphPriority(held, b);   // already on a: keeps a
    dispatcher->addEventListenerWithFixedPriority(held, 0);        // refused before the priority fix
    dispatcher->addEventListenerWithSceneGraphPriority(noCallbacks, a);
    dispatcher->addEventListenerWithFixedPriority(noCallbacks, 2);
    dispatcher->addEventListenerWithFixedPriority(custom("zero"), 0);  // kept, at priority 1
    rv::setLogQuiet(false);
    // One line per call, in call order: eight calls, eight lines. `held` at priority 0 yields the
    // registered-twice line and no priority line.
    EXPECT_EQ(traced("log"), (std::vector<std::string>{
                                 "log events addEventListenerWithSceneGraphPriority needs a listener and a node",
                                 "log events addEventListenerWithSceneGraphPriority needs a listener and a node",
                                 "log events addEventListenerWithFixedPriority with a null listener",
                                 "log events listener registered twice; register a clone() instead",
                                 "log events listener registered twice; register a clone() instead",
                                 "log events listener without its callbacks was not registered",
                                 "log events listener without its callbacks was not registered",
                                 "log events fixed priority 0 belongs to the scene graph; using 1",
                             }));
    // Dispatching shows the state left behind: `held` still reports node a's tag 1, and "zero"
    // runs after it because priority 1 comes behind the scene graph.
    dispatcher->dispatchCustomEvent("PING");
    EXPECT_EQ(log, (std::vector<std::string>{"held 1", "zero"}));
}

// --- touches ---

TEST_F(DispatchTest, ClaimedTouchGoesOnlyToItsClaimersAndSwallowingHidesItFromLaterListeners) {
    Node* back = addNode(0);
    Node* middle = addNode(1);
    Node* front = addNode(2);
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("front", false, false), front);
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("middle", true, true), middle);
    // Would claim the touch, but the swallowing listener in front takes it first, so not even
    // began arrives. The all-at-once listener is cut off the same way.
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("back", true, false), back);
    dispatcher->addEventListenerWithFixedPriority(allAtOnce("all"), 1);

    touch(Code::BEGAN, {{0, Vec2(10, 10)}});
    touch(Code::MOVED, {{0, Vec2(12, 10)}});
    touch(Code::ENDED, {{0, Vec2(14, 10)}});
    EXPECT_EQ(log, (std::vector<std::string>{"front began 0", "middle began 0", "middle moved 0", "middle ended 0"}));
}

TEST_F(DispatchTest, AllAtOnceListenersGetTheTouchesNobodySwallowed) {
    Node* n = addNode(0);
    auto* picky = EventListenerTouchOneByOne::create();
    picky->setSwallowTouches(true);
    // Claims id 1 only. With swallowing on, that touch leaves the batch while 0 and 2 go on to the
    // all-at-once listener in a single call.
    picky->onTouchBegan = [](Touch* t, Event*) { return t->getID() == 1; };
    dispatcher->addEventListenerWithSceneGraphPriority(picky, n);
    dispatcher->addEventListenerWithSceneGraphPriority(allAtOnce("all"), n);
    touch(Code::BEGAN, {{0, Vec2(1, 1)}, {1, Vec2(2, 2)}, {2, Vec2(3, 3)}});
    EXPECT_EQ(log, std::vector<std::string>{"all began 0 2"});
}

TEST_F(DispatchTest, TouchesKeepTheirStartAndPreviousLocationsAndAreTraced) {
    Node* n = addNode(0);
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        // Overwritten on each move, so it ends up holding the second one: start (100, 200),
        // previous (110, 205), current (130.25, 215), and a delta of 130.25 - 110 = 20.25 by 215 -
        // 205 = 10.
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    touch(Code::BEGAN, {{3, Vec2(100, 200)}});
    touch(Code::MOVED, {{3, Vec2(110, 205)}});
    touch(Code::MOVED, {{3, Vec2(130.25f, 215)}});
    touch(Code::ENDED, {{3, Vec2(130.25f, 215)}});
    touch(Code::MOVED, {{3, Vec2(1, 1)}});  // after its end: traced, delivered nowhere
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(100, 200), Vec2(110, 205), Vec2(130.25f, 215), Vec2(20.25f, 10)}));
    // The trace keeps one decimal, so 130.25 appears as 130.2, while the listener above gets the
    // full value.
    EXPECT_EQ(traced("touch"),
              (std::vector<std::string>{"touch began 3 100.0 200.0", "touch moved 3 110.0 205.0",
                                        "touch moved 3 130.2 215.0", "touch ended 3 130.2 215.0", "touch moved 3 1.0 1.0"}));
    // Zero shows that the end released the touch and that the late move did not start a new one.
    EXPECT_EQ(dispatcher->getTouchInput().getActiveCount(), 0u);
}

TEST_F(DispatchTest, DisabledTouchesReachNoListenerButAreTraced) {
    Node* n = addNode(0);
    dispatcher->addEventListenerWithSceneGraphPriority(allAtOnce("all"), n);
    dispatcher->setTouchEnabled(false);
    touch(Code::BEGAN, {{0, Vec2(1, 1)}});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(traced("touch").size(), 1u);
}

TEST_F(DispatchTest, AListenerRemovedInItsBeganHandlerDoesNotHearTheRest) {
    Node* n = addNode(0);
    EventListenerTouchOneByOne* l = oneByOne("l", true, false);
    // Copies the handler before it is replaced; the new lambda calls this copy, since calling
    // l->onTouchBegan there would call itself.
    auto began = l->onTouchBegan;
    l->onTouchBegan = [&, began](Touch* t, Event* e) {
        bool r = began(t, e);
        // The handler still returns true after this, but the claim of a removed listener counts
        // for nothing: neither touch 1's began nor touch 0's ended arrives.
        dispatcher->removeEventListener(l);
        return r;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    touch(Code::BEGAN, {{0, Vec2(1, 1)}, {1, Vec2(2, 2)}});
    touch(Code::ENDED, {{0, Vec2(1, 1)}, {1, Vec2(2, 2)}});
    EXPECT_EQ(log, std::vector<std::string>{"l began 0"});
}

}  // namespace
