/*
 * Runs per-frame callbacks in priority order and then timers, each tied to a target pointer that
 * serves as the handle for pausing and removal. Pausing is kept per target, so it holds back both
 * kinds of callback at once. While update() runs, removal only marks an entry and new entries are
 * flagged fresh; marked ones are erased when the outermost update ends, and the flag is cleared
 * when the next one starts. A callback can therefore unschedule itself without destroying the
 * entry being run.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace rv {
namespace {
// Same tolerance as action completion: a 0.5 s timer fires on the 30th frame of 1/60 s.
constexpr double kEpsilon = 1e-6;
}  // namespace

struct Scheduler::Timer {
    void* target = nullptr;
    std::string key;
    std::function<void(float)> fn;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0;  // further calls after the first
    unsigned calls = 0;
    double elapsed = 0.0;
    bool delayDone = false;
    bool removed = false;
    bool fresh = true;  // added during this update: waits for the next frame
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    std::function<void(float)> fn;
    bool removed = false;
    bool fresh = true;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Scheduling the same key and target again replaces the timer and restarts its timing. Negative
// intervals and delays count as 0. Passing paused as false does not resume a target that is
// already paused.
void Scheduler::schedule(std::function<void(float)> fn, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!fn || !target) {
        logE("scheduler", "schedule needs a callback and a target");
        return;
    }
    unschedule(key, target);
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval > 0.f ? interval : 0.0;
    t->delay = delay > 0.f ? delay : 0.0;
    t->delayDone = t->delay <= 0.0;
    t->repeat = repeat;
    t->fresh = _updating > 0;
    _timers.push_back(std::move(t));
    if (paused) _paused.insert(target);
}

void Scheduler::schedule(std::function<void(float)> fn, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : _timers)
        if (!t->removed && t->target == target && t->key == key) t->removed = true;
    prune();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto& t : _timers)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

// The lambda keeps the bare pointer, so the node has to be unscheduled before it is destroyed.
void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    scheduleUpdate(target, priority, paused, [target](float dt) { target->update(dt); });
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, std::function<void(float)> fn) {
    if (!target || !fn) {
        logE("scheduler", "scheduleUpdate needs a target");
        return;
    }
    unscheduleUpdate(target);
    auto e = std::make_unique<UpdateEntry>();
    e->target = target;
    e->priority = priority;
    e->fn = std::move(fn);
    e->fresh = _updating > 0;
    // After every entry of the same or lower priority: equal priorities run in order of scheduling.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& u) { return p < u->priority; });
    _updates.insert(pos, std::move(e));
    if (paused) _paused.insert(target);
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : _updates)
        if (!u->removed && u->target == target) u->removed = true;
    prune();
}

bool Scheduler::hasUpdate(const void* target) const {
    for (const auto& u : _updates)
        if (!u->removed && u->target == target) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->removed = true;
    for (auto& u : _updates)
        if (u->target == target) u->removed = true;
    // Forgetting the pause keeps a later object at the same address from starting out paused.
    _paused.erase(target);
    prune();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->removed = true;
    for (auto& u : _updates)
        if (u->priority != PRIORITY_SYSTEM) u->removed = true;
    _paused.clear();
    prune();
}

// The target need not have anything scheduled yet; what is scheduled for it later waits too.
void Scheduler::pauseTarget(void* target) { _paused.insert(target); }

void Scheduler::resumeTarget(void* target) { _paused.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return _paused.count(target) > 0; }

void Scheduler::prune() {
    // Erasing during an update would shift the indices and free the entry whose callback is
    // running.
    if (_updating) return;
    std::erase_if(_timers, [](const auto& t) { return t->removed; });
    std::erase_if(_updates, [](const auto& u) { return u->removed; });
}

void Scheduler::update(float dt) {
    ++_updating;
    for (auto& u : _updates) u->fresh = false;
    for (auto& t : _timers) t->fresh = false;

    // Indices, not iterators: callbacks may schedule more (appended or inserted, marked fresh).
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry* u = _updates[i].get();
        if (u->removed || u->fresh || isTargetPaused(u->target)) continue;
        auto fn = u->fn;  // the entry may be replaced from inside its own call
        fn(dt);
    }

    for (size_t i = 0; i < _timers.size(); ++i) {
        Timer* t = _timers[i].get();
        if (t->removed || t->fresh || isTargetPaused(t->target)) continue;
        // Paused timers do not get here, so they keep the time gathered so far.
        t->elapsed += dt;
        auto fire = [&](float arg) {
            auto fn = t->fn;
            ++t->calls;
            // Marked before the call, so isScheduled() is already false during the last one. With
            // repeat 2, the third call makes calls 3 and ends the timer.
            if (t->repeat != REPEAT_FOREVER && t->calls > t->repeat) t->removed = true;
            fn(arg);
        };
        if (!t->delayDone) {
            if (t->elapsed < t->delay - kEpsilon) continue;
            t->delayDone = true;
            // The excess counts towards the first interval: a delay of 1 s passed at 1.02 s leaves
            // 0.02 s.
            t->elapsed -= t->delay;
            fire(float(t->delay));
            continue;
        }
        // An interval of 0 must not reach the loop below, where subtracting 0 would never end a
        // repeating timer.
        if (t->interval <= 0.0) {
            t->elapsed = 0.0;
            fire(dt);
            continue;
        }
        // Catches up after a long frame: with an interval of 0.1 s and 0.35 s gathered it fires
        // three times, passing 0.1 each time, and keeps 0.05 s. The callback may unschedule itself
        // or pause its target, hence the checks at each turn.
        while (!t->removed && t->elapsed >= t->interval - kEpsilon && !isTargetPaused(t->target)) {
            t->elapsed -= t->interval;
            fire(float(t->interval));
        }
    }
    --_updating;
    prune();
}

}  // namespace rv
