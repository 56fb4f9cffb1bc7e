/*
 * Keeps one entry per target, each with its list of retained actions, and steps them in order.
 * Removing an action only empties its slot; prune() later erases empty slots and entries, but does
 * nothing while update() walks the lists by index, so call-backs can add and remove freely.
 * Targets are plain pointers, so a node's actions must be removed before it is destroyed.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace rv {

struct ActionManager::Entry {
    Node* target = nullptr;
    std::vector<RefPtr<Action>> actions;  // a null slot is a removed action, pruned after update
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const auto& e : _entries)
        if (e->target == target) return e.get();
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logE("actions", "addAction needs an action and a target");
        return;
    }
    Entry* e = find(target);
    if (!e) {
        // Entries are held by pointer, so growing the vector during update() does not move the
        // Entry being stepped.
        _entries.push_back(std::make_unique<Entry>());
        e = _entries.back().get();
        e->target = target;
        // The argument counts only for a target without slots; otherwise the entry keeps its
        // present pause state.
        e->paused = paused;
    } else if (e->actions.empty()) {
        e->paused = paused;  // a left-over entry of an earlier node at this address
    }
    for (const auto& a : e->actions)
        if (a.get() == action) {
            logE("actions", "an action that is already running was run again");
            return;
        }
    // The list retains the action before it starts, so code run by startWithTarget() already finds
    // it by tag.
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    // Slots can be null during update(), and a null argument would match one of them.
    if (!action) return;
    for (auto& e : _entries)
        for (auto& a : e->actions)
            if (a.get() == action) {
                // The slot may hold the last reference, so this one keeps the action alive until
                // stop() returns.
                RefPtr<Action> keep = a;
                a.reset();
                action->stop();
                prune();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            RefPtr<Action> keep = a;
            a.reset();
            keep->stop();
            // One call removes one action: others with the same tag keep running.
            break;
        }
    prune();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // stop() runs only after the scan, because it may call back and change e->actions. An action
    // added from there survives, since the old slots are already empty.
    std::vector<RefPtr<Action>> stopped;
    for (auto& a : e->actions)
        if (a) {
            stopped.push_back(a);
            a.reset();
        }
    for (auto& a : stopped) a->stop();
    prune();
}

void ActionManager::removeAllActions() {
    // Targets are copied first because each removal may prune _entries, which would break a loop
    // over it.
    std::vector<Node*> targets;
    for (auto& e : _entries) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (const auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](const auto& a) { return bool(a); }));
}

size_t ActionManager::getNumberOfTargets() const { return _entries.size(); }

void ActionManager::pauseTarget(Node* target) {
    // Without an entry there is nothing to pause; the argument of a later addAction() decides
    // instead.
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::prune() {
    if (_updating) return;
    for (auto& e : _entries)
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(), [](const auto& a) { return !a; }),
                         e->actions.end());
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->actions.empty(); }),
                   _entries.end());
}

void ActionManager::update(float dt) {
    ++_updating;
    // Entries may be added while stepping; walk the ones present at the start, by index.
    size_t entryCount = _entries.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* e = _entries[i].get();
        if (e->paused || e->actions.empty()) continue;
        // Letting go at the end of the pass may destroy the node, whose destructor removes its
        // actions. _updating is still above zero then, so the entry is emptied but not erased.
        RefPtr<Node> keepTarget(e->target);
        size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            // A counted copy, not a reference into the vector: step() may empty this slot or
            // append actions and so move the slots.
            RefPtr<Action> action = e->actions[j];
            if (!action) continue;
            action->step(dt);
            // The step may have removed the action (stopAllActions in a call-back) or paused the
            // target; a removed slot is already null.
            if (e->actions[j].get() == action.get() && action->isDone()) {
                e->actions[j].reset();
                action->stop();
            }
            // The target's remaining actions then miss this frame's dt.
            if (e->paused) break;
        }
    }
    // Must drop before prune(), which returns at once while it is above zero.
    --_updating;
    prune();
}

}  // namespace rv
