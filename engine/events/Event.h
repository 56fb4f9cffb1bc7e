#pragma once
// What the dispatcher hands to listeners. Events are usually made on the stack by whoever
// dispatches them; nothing keeps one after dispatchEvent returns.
#include "engine/base/Ref.h"

namespace rv {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, CUSTOM, KEY };

    Type getType() const { return _type; }
    // Listeners after the current one are not called for this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node the current listener was registered for (scene-graph priority), else null.
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace rv
