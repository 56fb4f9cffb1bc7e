// The node tree: ordering, tags, removal with and without clean-up, the life-cycle order, changes
// to the tree during a walk, transforms and cascaded colour.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

using namespace rv;
using rvtest::EngineTest;
using rvtest::RecordingLayer;

namespace {

// Records the order in which a visit reaches each node's draw().
class DrawRecorder : public Node {
public:
    // The log pointer is borrowed and must outlive the node. The result is autoreleased, so the
    // caller has to add it to a parent or hold it in a RefPtr.
    static DrawRecorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = new DrawRecorder();
        n->_log = log;
        n->setName(name);
        n->autorelease();
        return n;
    }
    // Never touches the renderer, and the visiting tests depend on that: they pass a reference
    // with no real renderer behind it. The state is copied so that a test can read it after the
    // visit.
    void draw(Renderer&, const AffineTransform&, const DrawState& state) override {
        _log->push_back(getName());
        lastState = state;
    }
    DrawState lastState;

private:
    std::vector<std::string>* _log = nullptr;
};

using NodeTest = EngineTest;

TEST_F(NodeTest, ChildrenSortByZOrderThenInsertion) {
    Node* parent = Node::create();
    RefPtr<Node> hold(parent);
    struct Add {
        const char* name;
        int z;
    };
    // Sorted by z, ties in insertion order: b and e at -1, c and f at 0, a and d at 2, which reads
    // "becfad".
    for (Add a : {Add{"a", 2}, Add{"b", -1}, Add{"c", 0}, Add{"d", 2}, Add{"e", -1}, Add{"f", 0}}) {
        Node* n = Node::create();
        n->setName(a.name);
        parent->addChild(n, a.z);
    }
    std::string order;
    for (Node* c : parent->getChildren()) order += c->getName();
    EXPECT_EQ(order, "becfad");

    parent->getChildByName("b")->setLocalZOrder(5);
    order.clear();
    for (Node* c : parent->getChildren()) order += c->getName();
    EXPECT_EQ(order, "ecfadb");
}

TEST_F(NodeTest, VisitDrawsNegativeZChildrenThenSelfThenTheRestAndSkipsInvisible) {
    DrawRecorder* root = DrawRecorder::create(&log, "root");
    RefPtr<Node> hold(root);
    root->addChild(DrawRecorder::create(&log, "front"), 1);
    root->addChild(DrawRecorder::create(&log, "back"), -1);
    root->addChild(DrawRecorder::create(&log, "zero"), 0);
    Node* hidden = DrawRecorder::create(&log, "hidden");
    // This child is not hidden itself. Its absence from the log shows that hiding a node skips its
    // whole subtree.
    hidden->addChild(DrawRecorder::create(&log, "underHidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    alignas(8) char dummy[8];
    root->visit(*reinterpret_cast<Renderer*>(dummy), AffineTransform::IDENTITY, DrawState{});
    EXPECT_EQ(log, (std::vector<std::string>{"back", "root", "zero", "front"}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    DrawRecorder* root = DrawRecorder::create(&log, "root");
    RefPtr<Node> hold(root);
    DrawRecorder* child = DrawRecorder::create(&log, "child");
    root->addChild(child);
    root->setOpacity(128);
    root->setColor(Color3B(255, 0, 255));
    child->setOpacity(128);
    alignas(8) char dummy[8];
    Renderer& r = *reinterpret_cast<Renderer*>(dummy);

    root->visit(r, AffineTransform::IDENTITY, DrawState{});
    EXPECT_EQ(child->lastState.opacity, 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->lastState.color, Color3B::WHITE);

    root->setCascadeOpacityEnabled(true);
    root->setCascadeColorEnabled(true);
    root->visit(r, AffineTransform::IDENTITY, DrawState{});
    // The opacities multiply: 128 * 128 / 255 is about 64.25, stored as 64. The child's own colour
    // is white, so the product is the root's colour unchanged.
    EXPECT_EQ(child->lastState.opacity, 64);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->lastState.color, Color3B(255, 0, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 255));
}

TEST_F(NodeTest, TagsAndNamesFindChildren) {
    Node* parent = Node::create();
    RefPtr<Node> hold(parent);
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 11);
    parent->addChild(b, 3, "bee");
    EXPECT_EQ(parent->getChildByTag(11), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    parent->removeChildByTag(11);
    EXPECT_EQ(parent->getChildByTag(11), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedulesWithoutKeepsThem) {
    Scene* scene = runScene();
    for (bool cleanup : {true, false}) {
        Node* child = Node::create();
        RefPtr<Node> hold(child);
        Node* grandChild = Node::create();
        child->addChild(grandChild);
        scene->addChild(child);
        int ticks = 0;
        child->schedule([&](float) { ++ticks; }, 0.f, "tick");
        // 60 units over 1 s at 1/60 s a frame is one unit per frame. The action sits on the
        // grandchild, so the clean-up check also covers nodes below the removed one.
        grandChild->runAction(MoveBy::create(1.f, Vec2(60, 0)));
        frames(10);
        EXPECT_EQ(ticks, 10);
        child->removeFromParentAndCleanup(cleanup);
        EXPECT_FALSE(child->isRunning());
        EXPECT_EQ(grandChild->getNumberOfRunningActions(), cleanup ? 0u : 1u) << cleanup;
        EXPECT_EQ(child->isScheduled("tick"), !cleanup);
        frames(10);
        EXPECT_EQ(ticks, 10) << "a removed node does not tick";
        if (!cleanup) {  // re-added, it carries on where it was
            scene->addChild(child);
            frames(10);
            EXPECT_EQ(ticks, 20);
            // 10 units before the removal and 10 after the return; the 10 frames spent outside the
            // scene moved nothing.
            EXPECT_NEAR(grandChild->getPositionX(), 20.f, 1e-3);
        }
    }
}

TEST_F(NodeTest, EnterGoesParentFirstAndExitChildrenFirst) {
    Scene* scene = runScene();
    RecordingLayer* parent = RecordingLayer::create(&log, "P");
    parent->addChild(RecordingLayer::create(&log, "C1"));
    parent->addChild(RecordingLayer::create(&log, "C2"));
    // The scene is already running, so the whole life cycle happens inside addChild and no frame
    // is needed. The enter pass covers the subtree before the enterDone pass begins.
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"P enter", "C1 enter", "C2 enter", "P enterDone", "C1 enterDone",
                                             "C2 enterDone"}));
    log.clear();
    parent->removeFromParent();
    // Exit is the one pass that completes from the children up; exitStart and cleanup go parent
    // first. Clean-up starts only after the whole subtree has exited.
    EXPECT_EQ(log, (std::vector<std::string>{"P exitStart", "C1 exitStart", "C2 exitStart", "C1 exit", "C2 exit",
                                             "P exit", "P cleanup", "C1 cleanup", "C2 cleanup"}));
}

// Removes its sibling and adds a new node to its parent while the parent walks its children.
class MeddlingLayer : public RecordingLayer {
public:
    static MeddlingLayer* create(std::vector<std::string>* log) {
        auto* l = new MeddlingLayer();
        l->init();
        l->_log = log;
        l->autorelease();
        return l;
    }
    // Calls Layer::onEnter() directly, past RecordingLayer's override. The tree changes happen
    // while the parent is still walking its children, and a sibling named "victim" has to exist.
    void onEnter() override {
        Layer::onEnter();
        _log->push_back("meddle");
        getParent()->getChildByName("victim")->removeFromParent();
        getParent()->addChild(Node::create());
    }
    // Hides the base class's private `_log`, which stays null here, so the inherited recording is
    // silent and "meddle" is the only line this layer writes.
    std::vector<std::string>* _log = nullptr;
};

TEST_F(NodeTest, ChangingChildrenDuringEnterDoesNotBreakTheWalk) {
    Node* parent = Node::create();
    RefPtr<Node> hold(parent);
    parent->addChild(MeddlingLayer::create(&log));
    RecordingLayer* victim = RecordingLayer::create(&log, "V");
    victim->setName("victim");
    parent->addChild(victim);
    // The subtree is complete before it joins the running scene, so one walk meets the meddler
    // first and the victim second.
    runScene()->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"meddle", "V cleanup"})) << "the victim never entered, so never exits";
    // The count stays at 2, one removed and one added; the newcomer arrived mid-walk and must be
    // running as well.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    for (Node* c : parent->getChildren()) EXPECT_TRUE(c->isRunning());
}

TEST_F(NodeTest, TransformsComposeAnchorScaleRotationAndPosition) {
    Node* parent = Node::create();
    RefPtr<Node> hold(parent);
    parent->setPosition(100, 200);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    parent->addChild(child);

    // The anchor is at (0.5 * 10, 0.5 * 20) = (5, 10) and maps to (5, 5) in the parent, which
    // scales by 2 and adds (100, 200): (110, 210).
    Vec2 centre = child->convertToWorldSpace(Vec2(5, 10));  // the anchor lands on the position
    EXPECT_NEAR(centre.x, 110.f, 1e-4);
    EXPECT_NEAR(centre.y, 210.f, 1e-4);
    Vec2 back = child->convertToNodeSpace(centre);
    EXPECT_NEAR(back.x, 5.f, 1e-4);
    EXPECT_NEAR(back.y, 10.f, 1e-4);
    // In the parent's space, without its scale: the corner is (5 - 5, 5 - 10) = (0, -5).
    EXPECT_EQ(child->getBoundingBox(), Rect(0, -5, 10, 20));

    child->setRotation(90.f);  // clockwise: the node's +x points down the screen
    // Subtracting two points cancels the translation. Five units along the child's x, doubled by
    // the parent, come out as 10 units along -y.
    Vec2 right = child->convertToWorldSpace(Vec2(10, 10)) - child->convertToWorldSpace(Vec2(5, 10));
    EXPECT_NEAR(right.x, 0.f, 1e-4);
    EXPECT_NEAR(right.y, -10.f, 1e-4);
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20.f, 1e-4);
    EXPECT_NEAR(box.size.height, 10.f, 1e-4);
}

TEST_F(NodeTest, DescriptionIsTheClassNameUnlessATraceNameIsSet) {
    RefPtr<Node> layer(Layer::create());
    EXPECT_EQ(layer->getDescription(), "Layer");
    RefPtr<Node> recorder(RecordingLayer::create(nullptr, "GameLayer"));
    EXPECT_EQ(recorder->getDescription(), "GameLayer");
}

TEST_F(NodeTest, AParentReleasesItsChildrenAndTheAutoreleasePoolFreesUnownedNodes) {
    {
        RefPtr<Node> parent(Node::create());
        Node* child = Node::create();
        parent->addChild(child);
        // Until the drain each node has two references, one from the pool and one from its owner.
        // Afterwards one is left: the handle's on the parent, the parent's on the child.
        AutoreleasePool::getInstance().drain();
        EXPECT_EQ(child->getReferenceCount(), 1u);
        EXPECT_EQ(parent->getReferenceCount(), 1u);
    }
    // Nothing left for the leak checker: the handle dropped the parent, the parent its child.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

}  // namespace
