#pragma once
// Runs every node's actions once per frame (update(dt) is the scheduler's first update, before
// node updates). Owned by SceneServices.
//
// The manager retains each action until it is done or removed; it does not retain targets: a
// node's destructor removes its actions. During update() the target being stepped is retained, so
// a call-back that removes its own node cannot free it mid-step. Actions added during update()
// are first stepped on the next frame; actions removed during it are not stepped again.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace rv {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` (paused: it waits until resumeTarget). Ignored with a log line
    // when either is null or the action already runs.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfTargets() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry;
    Entry* find(const Node* target) const;
    void prune();

    std::vector<std::unique_ptr<Entry>> _entries;  // in order of first action: a stable step order
    int _updating = 0;
};

}  // namespace rv
