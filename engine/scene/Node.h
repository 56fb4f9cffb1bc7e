#pragma once
// The scene-graph node: a transform, a colour, children ordered by z-order then insertion, and the
// hooks that tie a node to the scheduler, action manager and event dispatcher of SceneServices.
//
// Ownership: a parent retains its children; create() returns an autoreleased node. Actions run on a
// node are retained by the ActionManager until they finish or are stopped. A node's destructor
// stops its actions, unschedules its callbacks and removes the event listeners registered for it,
// so nothing in the engine can reach a destroyed node.
//
// Life cycle: addChild to a running parent calls onEnter on the child (parent first, then its
// children) and then onEnterTransitionDidFinish; removing calls onExitTransitionDidStart and
// onExit (children first, then the node). A node that is not running has its actions, schedules
// and listeners paused; onEnter resumes them and onExit pauses them again.
//
// Walking: children added or removed while the children are being walked (visit, enter, exit,
// cleanup) never invalidate the walk: the walk goes over a retained snapshot.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace rv {

class Action;
class Renderer;
class Touch;

// What a parent hands down while drawing: the displayed opacity and colour the node multiplies its
// own with (255 / white when the parent does not cascade).
struct DrawState {
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
};

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree ---
    virtual void addChild(Node* child, int localZOrder = 0, int tag = -1);
    void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In draw order (z-order, then order of insertion) once sortAllChildren() has run; visit()
    // sorts, and so does every accessor below that promises order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void sortAllChildren();

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }

    // --- geometry (design points; rotation in degrees, clockwise) ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setContentSize(const Size& size) { _contentSize = size; }
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float s) { _scaleX = _scaleY = s; }
    void setScale(float sx, float sy) { _scaleX = sx; _scaleY = sy; }
    virtual void setScaleX(float sx) { _scaleX = sx; }
    virtual void setScaleY(float sy) { _scaleY = sy; }
    // The x scale; meaningful as "the" scale only when both are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees) { _rotation = degrees; }
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // The box (0, 0, content size) in the parent's space.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- colour ---
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    // Own opacity times the displayed opacity of a cascading parent (recursively).
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- actions (run by the ActionManager of SceneServices) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules (the Scheduler of SceneServices, keyed by this node) ---
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate(), dt in seconds.
    virtual void update(float dt);
    // fn(dt) every `interval` seconds (0: every frame); the key names it for unschedule.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Pauses / resumes this node's actions, schedules and event listeners (not its children's).
    virtual void pause();
    virtual void resume();
    // Stops actions and schedules of this node and all its descendants.
    virtual void cleanup();

    // --- drawing ---
    // Draws this node and its visible subtree: children with z < 0, then draw(), then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawState& parentState);
    // world = node-to-world transform; state = this node's displayed opacity and colour.
    virtual void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state);

    // --- naming for the trace ---
    // The class name for the "scene NAME" trace line and for logs: the trace name when one was set,
    // else the node's dynamic C++ class name without namespaces (an application class TitleMenu reports
    // "TitleMenu" without doing anything).
    virtual std::string getDescription() const;
    void setTraceName(const std::string& name) { _traceName = name; }

    // Order of arrival among siblings; ties in z-order are drawn in this order.
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

protected:
    Node();

    // Helpers for subclasses that draw: the DrawState this node draws with, from the parent's.
    DrawState combineDrawState(const DrawState& parentState) const;

private:
    void detachChild(Node* child, size_t index, bool cleanup);
    std::vector<Node*> snapshotChildren() const;  // retained; release with releaseSnapshot
    static void releaseSnapshot(std::vector<Node*>& snapshot);
    void insertChild(Node* child, int z);

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _childrenDirty = false;
    int _tag = -1;
    std::string _name;
    std::string _traceName;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f, _scaleY = 1.f;
    float _rotation = 0.f;
    bool _visible = true;

    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    bool _running = false;
};

}  // namespace rv
