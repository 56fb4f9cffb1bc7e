#pragma once
// Delivers custom and touch events to listeners, synchronously; dispatches nest.
//
// Order: fixed-priority listeners with priority < 0 (lowest first), then scene-graph listeners
// (front-most node first: the reverse of draw order), then fixed priority > 0 (lowest first);
// ties go by order of registration. Scene-graph listeners of nodes that are not running or are
// paused are skipped, as are disabled listeners.
//
// Touches: one-by-one listeners first, each touch on its own (claiming, swallowing), then
// all-at-once listeners with the batch of touches nobody swallowed.
//
// Keys and pad buttons (EventKey) go to key listeners in the same order, until one stops the
// event. Whichever came last, a touch or a key press, is the input mode: screens show where the
// keys' focus is only while it is KEYS.
//
// Changes during a dispatch: a removed listener is not called again, even within the same
// dispatch; a listener added during a dispatch takes part from the next dispatch on.
//
// Owned by SceneServices, which gives it its view of the scene graph. Listeners are retained
// while registered.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventKey.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventTouch.h"
#include "engine/events/TouchInput.h"

namespace rv {

class Event;
class EventCustom;
class EventListenerCustom;
class Node;
class SceneGraphView;

class EventDispatcher {
public:
    // `graph` outlives the dispatcher.
    explicit EventDispatcher(const SceneGraphView& graph);
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority 0 is the scene graph's own place; it is taken as 1 (after the scene graph), logged.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Registers a custom listener at fixed priority 1 and returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setPriority(EventListener* listener, int fixedPriority);

    void dispatchEvent(Event* event);
    // Traces "event NAME", then runs the listeners of that name.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // The last input the player used: a touch (or click), or a key or pad button.
    enum class InputMode { POINTER, KEYS };
    InputMode getInputMode() const { return _inputMode; }
    void setInputMode(InputMode mode) { _inputMode = mode; }

    // Platform entry point for touches (see TouchInput). A touch that begins makes the input mode
    // POINTER, unless it is made for a key (a key that taps what it points at: `from` KEYS).
    void dispatchTouches(EventTouch::EventCode phase, const std::vector<TouchInput::Point>& points,
                         InputMode from = InputMode::POINTER);
    // Platform entry point for keys and pad buttons: traces "key press NAME", "pad release NAME"
    // ("repeat" for a held key), makes the input mode KEYS on a press, then runs the key
    // listeners (none while touches are off). True when a listener took the key.
    bool dispatchKey(EventKey::Device device, const std::string& name, bool pressed, bool repeat = false);
    TouchInput& getTouchInput() { return _touchInput; }

    // Off while a scene transition runs: touches and keys are traced but reach no listener.
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }

    // Registered listeners (pending additions included, removed ones not).
    size_t getListenerCount() const;
    bool hasEventListener(const std::string& listenerID) const;
    bool isDispatching() const { return _dispatching > 0; }

private:
    // What both registrations share: the refusals (one line each), then the bookkeeping. `node`
    // null means a fixed priority, of which 0 is moved to 1; with a node, pass 0.
    void addListener(EventListener* listener, Node* node, int fixedPriority);
    std::vector<RefPtr<EventListener>> sortedListeners(const std::string& listenerID) const;
    bool isAvailable(const EventListener* listener) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchCustom(EventCustom* event);
    void dispatchKeyEvent(EventKey* event);
    void applyPending();
    void forEachInSubtree(Node* node, bool recursive, const std::function<void(EventListener*)>& fn);

    const SceneGraphView& _graph;
    std::vector<RefPtr<EventListener>> _listeners;
    std::vector<RefPtr<EventListener>> _toAdd;
    int _dispatching = 0;
    bool _touchEnabled = true;
    InputMode _inputMode = InputMode::POINTER;
    unsigned long long _nextArrival = 1;
    TouchInput _touchInput;
};

}  // namespace rv
