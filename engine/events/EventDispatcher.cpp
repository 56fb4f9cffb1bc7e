/*
 * Keeps the registered listeners and calls those that match an event, in priority order.
 * dispatchEvent counts its depth and branches by event type; the branches work on sorted snapshots
 * and ask isAvailable just before a call, so callbacks may add, remove, pause or dispatch. While
 * the depth is above 0, additions wait in _toAdd and removals only clear _registered; applyPending
 * settles both lists when the outermost dispatch returns. Lookups that must see every registration
 * therefore read both lists and skip entries whose flag is clear.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKey.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/SceneGraphView.h"
#include "engine/events/Touch.h"

namespace rv {

EventDispatcher::EventDispatcher(const SceneGraphView& graph) : _graph(graph), _touchInput(*this) {}

// Clears the flag and node of listeners that others still hold, so they do not stay marked as
// registered.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    // Refusals come before anything is written, so a listener registered elsewhere keeps its node
    // and priority.
    if (listener->_registered) {
        logE("events", "listener registered twice; register a clone() instead");
        return;
    }
    if (!listener->checkAvailable()) {
        logE("events", "listener without its callbacks was not registered");
        return;
    }
    if (!node && fixedPriority == 0) {
        logE("events", "fixed priority 0 belongs to the scene graph; using 1");
        fixedPriority = 1;
    }
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // A listener added before its node runs starts paused and needs resumeEventListenersForTarget;
    // the node running is not enough by itself.
    listener->_paused = node && !_graph.isRunning(node);
    listener->_registered = true;
    listener->_orderOfArrival = _nextArrival++;
    // Since sortedListeners reads only _listeners, a listener added in a callback is also passed
    // over by dispatches nested in the current one.
    if (_dispatching) _toAdd.emplace_back(listener);
    else _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logE("events", "addEventListenerWithSceneGraphPriority needs a listener and a node");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        logE("events", "addEventListenerWithFixedPriority with a null listener");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    // Without this, erasing the slot could destroy the listener, and whatever its callbacks
    // captured, in the middle of changing the vector.
    RefPtr<EventListener> keep(listener);
    listener->_registered = false;
    listener->_node = nullptr;
    if (_dispatching) return;  // the slot is pruned once the outermost dispatch returns
    auto drop = [&](std::vector<RefPtr<EventListener>>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& l) { return l.get() == listener; }), v.end());
    };
    drop(_listeners);
    drop(_toAdd);
}

void EventDispatcher::forEachInSubtree(Node* node, bool recursive, const std::function<void(EventListener*)>& fn) {
    // Matches are collected before fn runs, because removeEventListener may erase from the lists
    // being walked.
    std::vector<EventListener*> matches;
    for (auto* list : {&_listeners, &_toAdd})
        for (auto& l : *list)
            if (l->_registered && l->_node == node) matches.push_back(l.get());
    for (EventListener* l : matches) fn(l);
    if (recursive) _graph.forEachChild(node, [&](Node* c) { forEachInSubtree(c, true, fn); });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forEachInSubtree(node, recursive, [this](EventListener* l) { removeEventListener(l); });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forEachInSubtree(node, recursive, [](EventListener* l) { l->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Clears only the pause; a disabled listener, or one whose node is not running, is still
    // skipped by isAvailable.
    forEachInSubtree(node, recursive, [](EventListener* l) { l->_paused = false; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Collected first, since removeEventListener edits both lists. The type test is there because
    // listeners of other types have IDs too, and an event name could equal one of those.
    std::vector<RefPtr<EventListener>> matches;
    for (auto* list : {&_listeners, &_toAdd})
        for (auto& l : *list)
            if (l->_registered && l->getType() == EventListener::Type::CUSTOM && l->getListenerID() == eventName)
                matches.push_back(l);
    for (auto& l : matches) removeEventListener(l.get());
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    std::vector<RefPtr<EventListener>> matches;
    for (auto* list : {&_listeners, &_toAdd})
        for (auto& l : *list)
            if (l->_registered && l->getType() == type) matches.push_back(l);
    for (auto& l : matches) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> all = _listeners;
    all.insert(all.end(), _toAdd.begin(), _toAdd.end());
    for (auto& l : all) removeEventListener(l.get());
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // A scene-graph listener is placed by its node, so it takes no number. For others the change
    // counts from the next sort; a dispatch already under way keeps its order.
    if (!listener || !listener->_registered || listener->_node) return;
    listener->_fixedPriority = fixedPriority == 0 ? 1 : fixedPriority;
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (auto* list : {&_listeners, &_toAdd})
        for (auto& l : *list)
            if (l->_registered) ++n;
    return n;
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    for (auto* list : {&_listeners, &_toAdd})
        for (auto& l : *list)
            if (l->_registered && l->getListenerID() == listenerID) return true;
    return false;
}

// Asked just before each call, not while sorting, so a listener that one callback disables, pauses
// or removes is skipped later in the same dispatch.
bool EventDispatcher::isAvailable(const EventListener* l) const {
    if (!l->_registered || !l->_enabled || l->_paused) return false;
    if (l->_node && !_graph.isRunning(l->_node)) return false;
    return true;
}

// Returns a snapshot whose references keep each listener alive through its call, even if it is
// removed there.
std::vector<RefPtr<EventListener>> EventDispatcher::sortedListeners(const std::string& listenerID) const {
    std::vector<RefPtr<EventListener>> result;
    bool anySceneGraph = false;
    for (const auto& l : _listeners)
        if (l->_registered && l->getListenerID() == listenerID) {
            result.push_back(l);
            anySceneGraph = anySceneGraph || l->_node;
        }
    std::unordered_map<const Node*, long> drawOrder;
    if (anySceneGraph) {
        std::vector<Node*> nodes;
        for (const auto& l : result)
            if (l->_node) nodes.push_back(l->_node);
        // Asked once per sort for all the nodes together; a higher number means drawn later, thus
        // further to the front.
        _graph.numberInDrawOrder(nodes, drawOrder);
    }
    // Band: fixed < 0 first, the scene graph (priority 0) in the middle, fixed > 0 last.
    std::stable_sort(result.begin(), result.end(), [&](const auto& a, const auto& b) {
        // Example: fixed -5 and -1, nodes numbered 3 and 7, and fixed 2 come out as -5, -1, 7, 3,
        // 2. Two listeners on one node fall through to order of registration.
        int pa = a->_node ? 0 : a->_fixedPriority, pb = b->_node ? 0 : b->_fixedPriority;
        if (pa != pb) return pa < pb;
        if (a->_node && b->_node) {
            long oa = drawOrder[a->_node], ob = drawOrder[b->_node];
            if (oa != ob) return oa > ob;  // front-most first
        }
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    return result;
}

void EventDispatcher::applyPending() {
    // A nested dispatch gets here with the depth still above 0 and leaves the lists to the
    // outermost one.
    if (_dispatching) return;
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [](const auto& l) { return !l->_registered; }),
                     _listeners.end());
    // A listener both added and removed within one dispatch has its flag clear, so it is dropped
    // here without ever being called.
    for (auto& l : _toAdd)
        if (l->_registered) _listeners.push_back(l);
    _toAdd.clear();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    ++_dispatching;
    switch (event->getType()) {
        case Event::Type::CUSTOM: dispatchCustom(static_cast<EventCustom*>(event)); break;
        case Event::Type::KEY: dispatchKeyEvent(static_cast<EventKey*>(event)); break;
        case Event::Type::TOUCH: dispatchTouchEvent(static_cast<EventTouch*>(event)); break;
    }
    --_dispatching;
    applyPending();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    Trace::emit("event", event->getEventName());
    for (auto& l : sortedListeners(event->getEventName())) {
        if (!isAvailable(l.get())) continue;
        auto* custom = static_cast<EventListenerCustom*>(l.get());
        event->_currentTarget = l->_node;
        // A copy: the listener may be removed, and its function replaced, by its own call.
        auto fn = custom->_onCustomEvent;
        if (fn) fn(event);
        if (event->isStopped()) break;
    }
    event->_currentTarget = nullptr;
}

void EventDispatcher::dispatchTouches(EventTouch::EventCode phase,
                                      const std::vector<TouchInput::Point>& points, InputMode from) {
    // Set before handle, so code that handle runs already sees the new mode. Moves, ends and an
    // empty batch leave the mode as it was.
    if (phase == EventTouch::EventCode::BEGAN && !points.empty()) _inputMode = from;
    _touchInput.handle(phase, points);
}

bool EventDispatcher::dispatchKey(EventKey::Device device, const std::string& name, bool pressed,
                                  bool repeat) {
    const char* phase = !pressed ? "release " : repeat ? "repeat " : "press ";
    Trace::emit(EventKey::deviceName(device), phase + name);
    EventKey event(device, name, pressed, repeat);
    // Must read the mode before the next line changes it. After a touch, the first press gives
    // true and the second false; a release gives false.
    event.setFirstOfKeys(pressed && _inputMode != InputMode::KEYS);
    if (pressed) _inputMode = InputMode::KEYS;
    dispatchEvent(&event);
    return event.isStopped();
}

void EventDispatcher::dispatchKeyEvent(EventKey* event) {
    // The touch switch gates keys too. dispatchKey has by then traced the key and changed the
    // mode, and it returns false because no listener stopped the event.
    if (!_touchEnabled) return;
    for (auto& l : sortedListeners(EventListenerKey::LISTENER_ID)) {
        if (!isAvailable(l.get())) continue;
        auto* key = static_cast<EventListenerKey*>(l.get());
        event->_currentTarget = l->_node;
        auto fn = event->isPressed() ? key->onKeyPressed : key->onKeyReleased;
        if (fn) fn(event);
        if (event->isStopped()) break;
    }
    event->_currentTarget = nullptr;
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    const std::vector<Touch*> touches = event->getTouches();
    const bool ending = code == Code::ENDED || code == Code::CANCELLED;

    // A finger lifted while touches are off brings no callback, but its claims must still go;
    // otherwise a listener would go on holding a touch that has ended.
    if (!_touchEnabled) {
        if (ending)
            for (auto& l : _listeners)
                if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
                    for (Touch* t : touches) std::erase(static_cast<EventListenerTouchOneByOne*>(l.get())->_claimedTouches, t);
        return;
    }

    // Starts as the whole batch and loses each swallowed touch. With A and B down, a listener that
    // swallows A but refuses B leaves only B for the all-at-once listeners.
    std::vector<Touch*> remaining = touches;
    auto oneByOne = sortedListeners(EventListenerTouchOneByOne::LISTENER_ID);
    if (!oneByOne.empty()) {
        for (Touch* touch : touches) {
            bool swallowed = false;
            for (auto& base : oneByOne) {
                if (!isAvailable(base.get())) continue;
                auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
                event->_currentTarget = l->_node;
                bool claimed = false;
                if (code == Code::BEGAN) {
                    auto began = l->onTouchBegan;
                    if (began && began(touch, event)) {
                        claimed = true;
                        // The callback may have removed its own listener; then no claim is stored,
                        // though the touch still counts as claimed for swallowing.
                        if (l->_registered) l->_claimedTouches.push_back(touch);
                    }
                } else if (l->hasClaimed(touch)) {
                    // Later phases go only to listeners that claimed the touch when it began.
                    claimed = true;
                    std::function<void(Touch*, Event*)> fn = code == Code::MOVED   ? l->onTouchMoved
                                                             : code == Code::ENDED ? l->onTouchEnded
                                                                                   : l->onTouchCancelled;
                    // Dropped before the callback, so the listener no longer counts as holding the
                    // touch while it runs.
                    if (ending) std::erase(l->_claimedTouches, touch);
                    if (fn) fn(touch, event);
                }
                // A claim without swallowing lets the touch go on to further listeners and to the
                // all-at-once batch.
                if (claimed && l->_swallowTouches) {
                    swallowed = true;
                    break;
                }
                if (event->isStopped()) break;
            }
            if (swallowed) std::erase(remaining, touch);
            // Stopping ends the event for the remaining touches too, unlike swallowing, which
            // takes out just the one.
            if (event->isStopped()) break;
        }
    }
    if (ending)  // no listener keeps a claim on a touch that has ended, available or not
        for (auto& base : oneByOne)
            for (Touch* t : touches) std::erase(static_cast<EventListenerTouchOneByOne*>(base.get())->_claimedTouches, t);

    if (!remaining.empty() && !event->isStopped()) {
        // Sorted only now, so listeners that the one-by-one callbacks removed or gave another
        // priority are already accounted for.
        for (auto& base : sortedListeners(EventListenerTouchAllAtOnce::LISTENER_ID)) {
            if (!isAvailable(base.get())) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base.get());
            event->_currentTarget = l->_node;
            auto fn = code == Code::BEGAN   ? l->onTouchesBegan
                      : code == Code::MOVED ? l->onTouchesMoved
                      : code == Code::ENDED ? l->onTouchesEnded
                                            : l->onTouchesCancelled;
            if (fn) fn(remaining, event);
            if (event->isStopped()) break;
        }
    }
    event->_currentTarget = nullptr;
}

}  // namespace rv
