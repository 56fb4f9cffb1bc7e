#pragma once
// The base of everything a node can run. The ActionManager retains a running action, calls
// step(dt) once per frame with the frame's seconds, and removes the action once isDone() holds
// (after calling stop()). An action runs on one target at a time; running it again restarts it.
#include "engine/base/Ref.h"

namespace rv {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its target and resets its progress. The target is not retained: the
    // node's destructor stops its actions first.
    virtual void startWithTarget(Node* target);
    // Unbinds the action; getTarget() is null afterwards. Composite actions stop their children.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds of engine clock.
    virtual void step(float dt);
    // Applies progress t (0 at the start, 1 at the end; easing may go past either end).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace rv
