/*
 * Builds the one set of services and wires them together: the scheduler ticks the action manager,
 * and the event dispatcher sees the nodes through an adapter that ranks them in drawing order.
 * Size queries go to the view when there is one. Life-cycle calls fan out to the registered
 * listeners, and a reset empties the services without replacing them, so references to them stay
 * valid.
 */
#include "engine/scene/SceneServices.h"

#include <algorithm>

#include "engine/events/EventDispatcher.h"
#include "engine/events/SceneGraphView.h"
#include "engine/render/GLView.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/LifecycleListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace rv {
namespace {
constexpr float kDefaultDesignWidth = 768.f;
constexpr float kDefaultDesignHeight = 1024.f;

// The dispatcher's view of the nodes: the tree as Node keeps it.
class NodeTree : public SceneGraphView {
public:
    bool isRunning(const Node* node) const override { return node->isRunning(); }

    // Numbers the whole tree around each given node, not just the nodes asked for. Roots are kept
    // without duplicates, so two nodes of one tree cost a single pass, and one counter runs on
    // across the roots.
    void numberInDrawOrder(const std::vector<Node*>& nodes, std::unordered_map<const Node*, long>& order) const override {
        std::vector<Node*> roots;
        for (Node* n : nodes) {
            while (n->getParent()) n = n->getParent();
            if (std::find(roots.begin(), roots.end(), n) == roots.end()) roots.push_back(n);
        }
        long next = 0;
        for (Node* root : roots) number(root, order, next);
    }

    void forEachChild(Node* node, const std::function<void(Node*)>& fn) const override {
        for (Node* c : node->getChildren()) fn(c);
    }

private:
    // Visit order of every node under `node`: later means drawn later, that is, more in front.
    static void number(Node* node, std::unordered_map<const Node*, long>& order, long& next) {
        const auto& children = node->getChildren();  // sorted by z, then arrival
        size_t i = 0;
        // Stopping at the first z of 0 or more relies on the sorting. With leaf children at z -1,
        // 0 and 2 and next at 0, the child at -1 gets 0, the node 1, the others 2 and 3.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) number(children[i], order, next);
        order[node] = next++;
        for (; i < children.size(); ++i) number(children[i], order, next);
    }
};
}  // namespace

SceneServices& SceneServices::get() {
    static SceneServices* instance = new SceneServices();
    return *instance;
}

// The dispatcher takes a reference to the graph, so _graph must stay declared before
// _eventDispatcher: members are built in order of declaration.
SceneServices::SceneServices()
    : _graph(std::make_unique<NodeTree>()),
      _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>(*_graph)) {
    ActionManager* actions = _actionManager.get();
    // System priority lets this entry survive unscheduleAll(), so actions still run after a
    // reset().
    _scheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false, [actions](float dt) { actions->update(dt); });
}

void SceneServices::setView(GLView* view) { _view = view; }

Size SceneServices::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size(kDefaultDesignWidth, kDefaultDesignHeight);
}

Vec2 SceneServices::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

Size SceneServices::getDesignSize() const {
    return _view ? _view->getDesignResolutionSize() : Size(kDefaultDesignWidth, kDefaultDesignHeight);
}

void SceneServices::addLifecycleListener(LifecycleListener* listener) {
    if (listener && std::find(_lifecycle.begin(), _lifecycle.end(), listener) == _lifecycle.end())
        _lifecycle.push_back(listener);
}

void SceneServices::removeLifecycleListener(LifecycleListener* listener) { std::erase(_lifecycle, listener); }

void SceneServices::notifyLifecycle(void (LifecycleListener::*call)()) {
    // A listener may remove itself or another; one removed is not called.
    const std::vector<LifecycleListener*> listeners = _lifecycle;
    for (LifecycleListener* l : listeners)
        if (std::find(_lifecycle.begin(), _lifecycle.end(), l) != _lifecycle.end()) (l->*call)();
}

void SceneServices::applicationDidEnterBackground() {
    notifyLifecycle(&LifecycleListener::applicationDidEnterBackground);
}

void SceneServices::applicationWillEnterForeground() {
    notifyLifecycle(&LifecycleListener::applicationWillEnterForeground);
}

// Keeps the view and the life-cycle listeners; touch is switched back on in case it was disabled.
void SceneServices::reset() {
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setTouchEnabled(true);
    _eventDispatcher->getTouchInput().forgetAll();
}

}  // namespace rv
