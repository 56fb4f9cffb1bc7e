/*
 * Keeps the clock of a transition and forwards life-cycle calls to the two scenes it holds.
 * Entering places the scenes and starts the in scene, each advance() reports progress to the
 * subclass until the duration is reached, and exiting tears down the out scene. Touches are
 * disabled from enter to exit.
 */
#include "engine/scene/TransitionScene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/SceneServices.h"

namespace rv {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene) {
        logE("director", "a transition needs a scene to show");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = duration > 0.f ? duration : 0.f;
    _inScene = inScene;
    return true;
}

// A scene passed as both in and out is kept only as the in scene, so it is not exited and cleaned
// up after it has entered.
void TransitionScene::setOutScene(Scene* scene) { _outScene = scene == _inScene ? nullptr : scene; }

bool TransitionScene::advance(float dt) {
    if (_finished) return false;
    _elapsed += dt;
    // The tolerance absorbs rounding in the summed frame times. A zero duration also ends here,
    // before the division below.
    if (_elapsed >= double(_duration) - 1e-6) return finishNow();
    onProgress(float(_elapsed / _duration));
    return false;
}

bool TransitionScene::finishNow() {
    if (_finished) return false;
    _finished = true;
    _elapsed = _duration;
    onProgress(1.f);
    return true;
}

void TransitionScene::startAt(double seconds) {
    if (isRunning() || _finished) return;
    _elapsed = std::clamp(seconds, 0.0, double(_duration));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    SceneServices::get().eventDispatcher().setTouchEnabled(false);
    // Runs before the in scene enters, so that scene is already placed for the progress startAt()
    // may have set.
    onProgress(_duration > 0.f ? float(_elapsed / _duration) : 0.f);
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onEnterTransitionDidFinish() { Scene::onEnterTransitionDidFinish(); }

void TransitionScene::onExit() {
    Scene::onExit();
    SceneServices::get().eventDispatcher().setTouchEnabled(true);
    // The old scene is gone for good before the new one hears that it has fully arrived.
    if (_outScene) {
        // The local reference keeps the scene alive through both calls, while the member is
        // already empty for any code they run.
        RefPtr<Scene> out = std::move(_outScene);
        _outScene.reset();
        out->onExit();
        out->cleanup();
    }
    _inScene->onEnterTransitionDidFinish();
}

// After onExit() the out scene is already gone; this handles a transition cleaned up without
// having exited.
void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_outScene) _outScene->cleanup();
    _outScene.reset();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawState& parentState) {
    if (!isVisible()) return;
    drawScenes(renderer, parentWorld.concat(getNodeToParentTransform()), combineDrawState(parentState));
}

void TransitionScene::drawScenes(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (_outScene) _outScene->visit(renderer, world, state);
    _inScene->visit(renderer, world, state);
}

}  // namespace rv
