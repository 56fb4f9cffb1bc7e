/*
 * Keeps a tree of reference-counted nodes and passes life-cycle calls and drawing down it. A
 * parent holds a reference to each child, while the child's link up is a plain pointer cleared on
 * removal. Children are sorted lazily by z order, then arrival, behind one dirty flag. The
 * life-cycle and drawing walks go over a retained snapshot, so the calls they make may add or
 * remove nodes. Actions, schedules and event listeners live in shared services, registered under
 * the node and paused or resumed as it exits or enters.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/SceneServices.h"
#include "engine/scene/Scheduler.h"

namespace rv {
namespace {
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

SceneServices& services() { return SceneServices::get(); }
}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* n = new Node();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool Node::init() { return true; }

Node::~Node() {
    SceneServices& s = services();
    // Drop what is registered for this pointer, which would otherwise outlive the node. Children
    // held elsewhere live on, so their parent link is cleared before the release.
    s.actionManager().removeAllActionsFromTarget(this);
    s.scheduler().unscheduleAllForTarget(this);
    s.eventDispatcher().removeEventListenersForTarget(this);
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logE("node", "addChild with a null child");
        return;
    }
    if (child->_parent) {
        logE("node", "addChild of a node that already has a parent");
        return;
    }
    if (child == this) {
        logE("node", "a node cannot be its own child");
        return;
    }
    child->retain();
    child->_parent = this;
    // -1 stands for no tag given: the child keeps the one it has.
    child->_tag = tag == -1 ? child->_tag : tag;
    insertChild(child, localZOrder);
    // Under a running parent the child must enter now, since the parent's own onEnter() has passed
    // or works on a snapshot without it.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder, -1);
    if (child && child->_parent == this) child->setName(name);
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_orderOfArrival = nextOrderOfArrival();
    _children.push_back(child);
    // Sorting waits until the order is read, so a run of additions costs one sort.
    _childrenDirty = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, size_t(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit calls even if they drop other references.
    RefPtr<Node> keep(child);
    if (child->_running) {  // a child removed before the parent's enter reached it never entered
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit calls may have changed the children; find the child again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        // An exit call has already removed the child, and that inner removal gave up the parent's
        // reference.
        if (it == _children.end()) return;
        index = size_t(it - _children.begin());
    }
    _children.erase(_children.begin() + long(index));
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node may be destroyed by the time the call
    // returns.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Removal edits _children and the exit calls may remove siblings, hence the snapshot and the
    // parent check.
    std::vector<Node*> snapshot = snapshotChildren();
    for (Node* c : snapshot)
        if (c->_parent == this) removeChild(c, cleanup);
    releaseSnapshot(snapshot);
}

Node* Node::getChildByTag(int tag) const {
    // Looks through the list as it stands, without sorting; among equal tags the first found wins.
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // The result is the live list, sorted here if needed: a loop over it must not add or remove
    // children.
    const_cast<Node*>(this)->sortAllChildren();
    return _children;
}

void Node::sortAllChildren() {
    if (!_childrenDirty) return;
    // Arrival numbers are unique, so siblings with equal z keep the order they were added in.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    // The arrival number stays as it was: a node moved to z 1 goes ahead of siblings already there
    // that were added after it.
    _localZOrder = z;
    if (_parent) _parent->_childrenDirty = true;
}

std::vector<Node*> Node::snapshotChildren() const {
    const_cast<Node*>(this)->sortAllChildren();
    std::vector<Node*> copy = _children;
    // Each reference taken here must be given back through releaseSnapshot().
    for (Node* c : copy) c->retain();
    return copy;
}

void Node::releaseSnapshot(std::vector<Node*>& snapshot) {
    for (Node* c : snapshot) c->release();
    snapshot.clear();
}

// --- geometry -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) { _position = p; }

AffineTransform Node::getNodeToParentTransform() const {
    // Scale and rotate about the anchor point, then put the anchor at the position.
    const float rad = -_rotation * 3.14159265358979f / 180.f;  // clockwise on screen
    const float c = std::cos(rad), s = std::sin(rad);
    // At rotation 90, c is 0 and s is -1, so with scale 1 b is -1: the node's x axis points down.
    AffineTransform t;
    t.a = c * _scaleX;
    t.b = s * _scaleX;
    t.c = -s * _scaleY;
    t.d = c * _scaleY;
    const Vec2 anchorPts{_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    // For a 100 x 50 node at scale 2, unrotated, with anchor (0.5, 0.5) and position (200, 100),
    // anchorPts is (50, 25) and the translation (100, 50), which puts the anchor at (200, 100).
    t.tx = _position.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = _position.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent's transform goes on the left, so the node's own applies first and the root's
    // last. Nothing is cached, so the cost grows with depth.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

// --- colour ---------------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    unsigned v = _opacity;
    // The walk stops at the first ancestor that does not cascade, whatever is above it. Opacity
    // 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64.
    for (const Node* p = _parent; p && p->_cascadeOpacity; p = p->_parent) v = v * p->_opacity / 255;
    return uint8_t(v);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = _color.r, g = _color.g, b = _color.b;
    for (const Node* p = _parent; p && p->_cascadeColor; p = p->_parent) {
        r = r * p->_color.r / 255;
        g = g * p->_color.g / 255;
        b = b * p->_color.b / 255;
    }
    return Color3B(uint8_t(r), uint8_t(g), uint8_t(b));
}

DrawState Node::combineDrawState(const DrawState& parentState) const {
    DrawState s;
    // There is no walk up here: visit() has already folded the ancestors into parentState. 255 is
    // neutral and the division rounds down, so 200 under 128 gives 100.
    s.opacity = uint8_t(unsigned(_opacity) * parentState.opacity / 255);
    s.color = Color3B(uint8_t(unsigned(_color.r) * parentState.color.r / 255),
                      uint8_t(unsigned(_color.g) * parentState.color.g / 255),
                      uint8_t(unsigned(_color.b) * parentState.color.b / 255));
    return s;
}

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logE("node", "runAction with a null action");
        return nullptr;
    }
    // Outside the running tree the action is added paused; resume() in onEnter() starts it. The
    // schedule calls below do the same.
    services().actionManager().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { services().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { services().actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { services().actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return services().actionManager().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return services().actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- schedules ------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    services().scheduler().scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() { services().scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    services().scheduler().schedule(std::move(fn), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Repeat 0 asks for no run beyond the first.
    schedule(std::move(fn), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { services().scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return services().scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { services().scheduler().unscheduleAllForTarget(this); }

// --- life cycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that one added meanwhile enters through addChild(). A
    // child that a sibling removed and added back has entered that way, and the _running check
    // keeps it from entering twice.
    _running = true;
    resume();
    std::vector<Node*> snapshot = snapshotChildren();
    for (Node* c : snapshot)
        if (c->_parent == this && !c->_running) c->onEnter();
    releaseSnapshot(snapshot);
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> snapshot = snapshotChildren();
    for (Node* c : snapshot)
        if (c->_parent == this) c->onEnterTransitionDidFinish();
    releaseSnapshot(snapshot);
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> snapshot = snapshotChildren();
    for (Node* c : snapshot)
        if (c->_parent == this) c->onExitTransitionDidStart();
    releaseSnapshot(snapshot);
}

void Node::onExit() {
    // Children exit first, while this node still counts as running; the reverse of onEnter().
    std::vector<Node*> snapshot = snapshotChildren();
    for (Node* c : snapshot)
        if (c->_parent == this && c->_running) c->onExit();
    releaseSnapshot(snapshot);
    // Pausing keeps actions and schedules, so a node removed without cleanup goes on with them
    // when it enters again.
    pause();
    _running = false;
}

void Node::pause() {
    SceneServices& s = services();
    s.scheduler().pauseTarget(this);
    s.actionManager().pauseTarget(this);
    s.eventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    SceneServices& s = services();
    s.scheduler().resumeTarget(this);
    s.actionManager().resumeTarget(this);
    s.eventDispatcher().resumeEventListenersForTarget(this);
}

void Node::cleanup() {
    // Unlike pause(), this discards actions and schedules, and does so for the whole subtree.
    // Event listeners are not touched here.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> snapshot = snapshotChildren();
    for (Node* c : snapshot) c->cleanup();
    releaseSnapshot(snapshot);
}

// --- drawing --------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawState& parentState) {
    if (!_visible) return;
    const AffineTransform world = parentWorld.concat(getNodeToParentTransform());
    const DrawState own = combineDrawState(parentState);
    DrawState forChildren;
    // A channel that does not cascade starts afresh in forChildren, so the children see neither
    // this node's value nor those above it.
    if (_cascadeOpacity) forChildren.opacity = own.opacity;
    if (_cascadeColor) forChildren.color = own.color;

    std::vector<Node*> snapshot = snapshotChildren();
    // The sorted snapshot is split at z 0: negative children are drawn beneath the node's own
    // content, the rest over it. With z -1, 0 and 2 the order is -1, the node, 0, 2.
    size_t i = 0;
    for (; i < snapshot.size() && snapshot[i]->_localZOrder < 0; ++i)
        if (snapshot[i]->_parent == this) snapshot[i]->visit(renderer, world, forChildren);
    draw(renderer, world, own);
    for (; i < snapshot.size(); ++i)
        if (snapshot[i]->_parent == this) snapshot[i]->visit(renderer, world, forChildren);
    releaseSnapshot(snapshot);
}

void Node::draw(Renderer&, const AffineTransform&, const DrawState&) {}

// --- naming ---------------------------------------------------------------------------------

std::string Node::getDescription() const {
    if (!_traceName.empty()) return _traceName;
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle() returns a malloc'd buffer that the caller frees; by now it has been copied
    // into `name`, and freeing null does nothing.
    std::free(demangled);
    // Drop namespaces and template arguments: "rv::Layer" -> "Layer".
    size_t angle = name.find('<');
    // Template arguments go first since they may hold "::". "rv::Holder<rv::Item>" becomes
    // "rv::Holder", then "Holder"; the other way round would leave "Item>".
    if (angle != std::string::npos) name.erase(angle);
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace rv
