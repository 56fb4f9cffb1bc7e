#pragma once
// What every node of the scene graph runs on, one set for the process: the scheduler that ticks
// it, the action manager that animates it, the event dispatcher that brings it touches and custom
// events, the view it is laid out in, and the application's life cycle for the nodes that follow
// it. They live here, beside the nodes, so that a node reaches them without reaching up to the
// Director, which hands the same services out (Director::getScheduler(), ...) and drives them
// once a frame. Made on first use, never destroyed: nodes released during static destruction
// still reach them.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace rv {

class ActionManager;
class EventDispatcher;
class GLView;
class LifecycleListener;
class Scheduler;
class SceneGraphView;

class SceneServices {
public:
    static SceneServices& get();

    Scheduler& scheduler() { return *_scheduler; }
    ActionManager& actionManager() { return *_actionManager; }
    EventDispatcher& eventDispatcher() { return *_eventDispatcher; }

    // The view the scenes are laid out in (retained); null until the host or the game sets one.
    GLView* getView() const { return _view.get(); }
    void setView(GLView* view);
    // From the view; without one, the 768 x 1024 design size with origin (0, 0).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getDesignSize() const;

    // Listeners are called in the order they were added; one may remove itself (or another) from
    // its call. A listener removes itself before it is destroyed.
    void addLifecycleListener(LifecycleListener* listener);
    void removeLifecycleListener(LifecycleListener* listener);
    // The host's life-cycle calls.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Drops every action, schedule (but the action manager's own), listener and touch in flight.
    void reset();

private:
    SceneServices();
    ~SceneServices() = delete;
    void notifyLifecycle(void (LifecycleListener::*call)());

    std::unique_ptr<SceneGraphView> _graph;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    RefPtr<GLView> _view;
    std::vector<LifecycleListener*> _lifecycle;
};

}  // namespace rv
