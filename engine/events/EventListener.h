#pragma once
// The base of listeners. The dispatcher retains a registered listener until it is removed; a
// scene-graph listener names its node without retaining it (the node's destructor removes its
// listeners). A listener is registered once; register a clone() to listen for a second node.
#include <string>

#include "engine/base/Ref.h"

namespace rv {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, CUSTOM, KEY };

    // A copy with the same callbacks and settings, not registered.
    virtual EventListener* clone() = 0;
    // True when the callbacks needed to handle the event are set.
    virtual bool checkAvailable() const = 0;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    Type getType() const { return _type; }
    // Custom listeners: the event name; touch listeners: "__touch_one_by_one" / "__touch_all_at_once";
    // key listeners: "__key".
    const std::string& getListenerID() const { return _listenerID; }

    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }
    // The node for scene-graph priority, or null for a fixed-priority listener.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    EventListener(Type type, std::string listenerID) : _type(type), _listenerID(std::move(listenerID)) {}

private:
    friend class EventDispatcher;
    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long long _orderOfArrival = 0;
};

}  // namespace rv
