#pragma once
// Per-frame callbacks on the engine clock: update callbacks ordered by priority (lower first, the
// action manager runs first of all), then interval timers in order of scheduling. Owned by
// SceneServices; update(dt) runs once per frame from Director::mainLoop.
//
// Targets are plain identities (usually a Node); the scheduler never dereferences or retains
// them. A node's destructor unschedules everything of its own. Schedules added during update()
// first run on the next frame; removed ones do not run again, even later in the same frame.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace rv {

class Node;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // fn(seconds) every `interval` seconds (0: every frame, with the frame's dt) after an initial
    // `delay`, `repeat` more times after the first call (REPEAT_FOREVER: until unscheduled).
    // Due times accumulate in double precision; a call due twice in one long frame runs twice.
    // paused = true pauses the whole target. Scheduling a key that exists replaces it.
    void schedule(std::function<void(float)> fn, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(std::function<void(float)> fn, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // target->update(dt) every frame.
    void scheduleUpdate(Node* target, int priority, bool paused);
    // The same for something that is not a node.
    void scheduleUpdate(void* target, int priority, bool paused, std::function<void(float)> fn);
    void unscheduleUpdate(void* target);
    bool hasUpdate(const void* target) const;

    void unscheduleAllForTarget(void* target);
    // Everything but the system entries (the action manager).
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;
    void prune();

    std::vector<std::unique_ptr<UpdateEntry>> _updates;  // sorted by priority, stable
    std::vector<std::unique_ptr<Timer>> _timers;
    std::unordered_set<const void*> _paused;
    int _updating = 0;
};

}  // namespace rv
