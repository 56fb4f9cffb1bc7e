/*
 * Drives the frame and swaps scenes. While a scene runs, replaceScene, pushScene and popScene
 * leave the change in the one pending slot, _nextScene; setNextScene later empties the slot and
 * makes the exit and enter calls. mainLoop does that after the scheduler and a running transition
 * have ticked, so their callbacks finish before the scene is torn down. The running slot, the
 * pending slot and the stack hold references to their scenes. View and service calls are passed
 * on.
 */
#include "engine/director/Director.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneServices.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

namespace rv {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the services.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    // The lambda keeps a bare this, which stays valid because the instance is never deleted. Trace
    // times therefore follow mainLoop and return to 0 with reset().
    Trace::setClock([this] { return _totalTime; });
}

namespace {
// A transition shows the change from the scene running when it is asked for.
void handOutScene(Scene* next, Scene* running) {
    if (next->isTransition()) static_cast<TransitionScene*>(next)->setOutScene(running);
}
}  // namespace

// --- scenes ---------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logE("director", "runWithScene with a null scene");
        return;
    }
    if (_runningScene) {
        logE("director", "runWithScene while a scene runs; replacing it instead");
        replaceScene(scene);
        return;
    }
    // Nothing runs here, so a transition gets no old scene, and the change is applied at once
    // instead of waiting for mainLoop.
    handOutScene(scene, nullptr);
    _nextScene = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logE("director", "replaceScene with a null scene");
        return;
    }
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    handOutScene(scene, _runningScene.get());
    // Only stored. If two calls come in one frame, the second overwrites the first, and the last
    // scene asked for is applied.
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logE("director", "pushScene with a null scene");
        return;
    }
    if (_runningScene) _sceneStack.push_back(_runningScene);
    if (!_runningScene) {
        runWithScene(scene);
    } else {
        handOutScene(scene, _runningScene.get());
        _nextScene = scene;
    }
}

void Director::popScene() {
    if (_sceneStack.empty()) {
        logE("director", "popScene with no pushed scene; ending");
        end();
        return;
    }
    // With A pushed under B, A becomes pending and the stack empties. B is then not on top of the
    // stack, which is how setNextScene tells that B is leaving for good and must be cleaned up,
    // not just covered.
    _nextScene = _sceneStack.back();
    _sceneStack.pop_back();
    _popRequested = true;
}

bool Director::isInTransition() const { return _runningScene && _runningScene->isTransition(); }

std::string Director::sceneName(Scene* scene) {
    if (!scene) return {};
    // The first child added is the scene's layer, whatever its z-order.
    Node* first = nullptr;
    for (Node* c : scene->getChildren())
        if (!first || c->getOrderOfArrival() < first->getOrderOfArrival()) first = c;
    return first ? first->getDescription() : scene->getDescription();
}

void Director::traceScene(Scene* scene) { Trace::emit("scene", sceneName(scene)); }

void Director::finishTransitionNow() {
    auto* t = static_cast<TransitionScene*>(_runningScene.get());
    // The transition's handover to its in scene goes through the same pending slot, so the
    // caller's request is set aside here and put back afterwards.
    RefPtr<Scene> requested = _nextScene;
    if (t->finishNow()) replaceScene(t->getInScene());
    setNextScene();
    _nextScene = requested;
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene.reset();
    if (!next || next == _runningScene) return;
    // A change asked for while a transition still runs: finish that one first, so every scene
    // gets its full life cycle.
    if (_runningScene && _runningScene->isTransition() &&
        static_cast<TransitionScene*>(_runningScene.get())->getInScene() != next.get()) {
        // Example: T is bringing in B when C is asked for. C goes back in the slot, T is finished
        // so that B becomes the running scene, and C is taken out again to replace B below. The
        // nested setNextScene skips this branch because B is T's own in scene.
        _nextScene = next;
        finishTransitionNow();
        next = std::move(_nextScene);
        _nextScene.reset();
        if (!next || next == _runningScene) return;
    }

    const bool runningIsTransition = _runningScene && _runningScene->isTransition();
    const bool newIsTransition = next->isTransition();
    const bool keepOld = !_sceneStack.empty() && _sceneStack.back() == _runningScene;  // pushed
    RefPtr<Scene> old = _runningScene;
    // An incoming transition tells the old scene itself, from its onEnter and onExit, so that
    // scene is left alone here. When the old scene is a transition, its onExit runs while
    // getRunningScene() still returns the transition.
    if (!newIsTransition && old) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (!keepOld) old->cleanup();
    }
    _runningScene = next;
    // A scene that follows its own transition has already had both calls from it, so repeating
    // them here would announce its arrival twice.
    if (!runningIsTransition || _popRequested) {
        if (!_runningScene->isRunning()) _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
    _popRequested = false;
    if (!newIsTransition) traceScene(_runningScene.get());
}

// --- view -----------------------------------------------------------------------------------

GLView* Director::getOpenGLView() const { return SceneServices::get().getView(); }

void Director::setOpenGLView(GLView* view) { SceneServices::get().setView(view); }

Size Director::getVisibleSize() const { return SceneServices::get().getVisibleSize(); }

Vec2 Director::getVisibleOrigin() const { return SceneServices::get().getVisibleOrigin(); }

Size Director::getWinSize() const { return SceneServices::get().getDesignSize(); }

Size Director::getWinSizeInPixels() const { return getWinSize() * _contentScaleFactor; }

void Director::setContentScaleFactor(float scale) {
    // Written as a negated test so that NaN is refused along with 0 and negative values; the old
    // factor stays.
    if (!(scale > 0.f)) {
        logE("director", "content scale factor must be positive");
        return;
    }
    _contentScaleFactor = scale;
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0.0)) {
        logE("director", "animation interval must be positive");
        return;
    }
    _animationInterval = seconds;
}

// --- the frame ------------------------------------------------------------------------------

void Director::mainLoop(double dt) {
    // The clock sums in double from a double step: a headless hour of 1/60 s frames reads whole
    // seconds, where a float step would drift by its rounding every frame.
    _totalTime += dt;
    ++_totalFrames;
    if (_animating) {
        SceneServices::get().scheduler().update(float(dt));
        if (_runningScene && _runningScene->isTransition()) {
            RefPtr<Scene> keep = _runningScene;
            auto* t = static_cast<TransitionScene*>(keep.get());
            if (t->advance(float(dt))) replaceScene(t->getInScene());
        }
    }
    // Outside the animating test, so scene changes go through while animation is stopped. Coming
    // after the transition's tick, it swaps in the new scene in the same frame the transition
    // ends.
    if (_nextScene) setNextScene();
    AutoreleasePool::getInstance().drain();
}

void Director::drawScene(Renderer& renderer) {
    if (!_runningScene) return;
    RefPtr<Scene> keep = _runningScene;
    keep->visit(renderer, AffineTransform::IDENTITY, DrawState{});
}

void Director::reset() {
    if (_runningScene && _runningScene->isTransition()) {
        auto* t = static_cast<TransitionScene*>(_runningScene.get());
        if (t->finishNow()) replaceScene(t->getInScene());
        setNextScene();
    }
    _nextScene.reset();
    if (_runningScene) {
        RefPtr<Scene> old = std::move(_runningScene);
        _runningScene.reset();
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    // Pushed scenes were exited when they were covered, so cleanup is all they still need.
    for (auto& s : _sceneStack) s->cleanup();
    _sceneStack.clear();
    _popRequested = false;
    SceneServices::get().reset();
    AutoreleasePool::getInstance().drain();
    AutoreleasePool::getInstance().drain();
    _totalTime = 0.0;
    _totalFrames = 0;
    _animating = true;
    _endRequested = false;
    _contentScaleFactor = 1.f;
    _animationInterval = 1.0 / 60.0;
    SceneServices::get().setView(nullptr);
    // Decodes the scenes started run on worker threads: none may outlive the world they were for.
    TextureCache::current()->waitForDecodes();
}

Scheduler* Director::getScheduler() const { return &SceneServices::get().scheduler(); }

ActionManager* Director::getActionManager() const { return &SceneServices::get().actionManager(); }

EventDispatcher* Director::getEventDispatcher() const { return &SceneServices::get().eventDispatcher(); }

TextureCache* Director::getTextureCache() const { return TextureCache::current(); }

}  // namespace rv
