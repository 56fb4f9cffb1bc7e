/*
 * Carries an old and a new scene through a timed change. onEnter starts both scenes' part in it,
 * advance turns elapsed time into progress from 0 to 1, finishNow asks the Director for the in
 * scene, and onExit takes the old scene down and completes the new one's arrival. Touch and key
 * listeners are off from onEnter to onExit.
 */
#include "engine/director/TransitionScene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace rv {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene) {
        logE("director", "a transition needs a scene to show");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = duration > 0.f ? duration : 0.f;
    _inScene = inScene;
    _outScene = Director::getInstance()->getRunningScene();
    if (_outScene == _inScene) _outScene.reset();
    return true;
}

void TransitionScene::advance(float dt) {
    if (_finished) return;
    _elapsed += dt;
    // The margin absorbs rounding: a sum of 0.4999995 s ends a 0.5 s transition. A zero duration
    // also ends here, before the division.
    if (_elapsed >= double(_duration) - 1e-6) {
        finishNow();
        return;
    }
    onProgress(float(_elapsed / _duration));
}

void TransitionScene::finishNow() {
    if (_finished) return;
    // Set first, so a call back into finishNow or advance from onProgress does nothing.
    _finished = true;
    _elapsed = _duration;
    onProgress(1.f);
    Director::getInstance()->replaceScene(_inScene.get());
}

void TransitionScene::startAt(double seconds) {
    if (isRunning() || _finished) return;
    // Starting 0.5 s into a 2 s transition makes onEnter report 0.25.
    _elapsed = std::clamp(seconds, 0.0, double(_duration));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setTouchEnabled(false);
    onProgress(_duration > 0.f ? float(_elapsed / _duration) : 0.f);
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

// The in scene is not told here; it hears from onExit.
void TransitionScene::onEnterTransitionDidFinish() { Scene::onEnterTransitionDidFinish(); }

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setTouchEnabled(true);
    // The old scene is gone for good before the new one hears that it has fully arrived.
    if (_outScene) {
        // Moved out first, so a cleanup() that follows finds no old scene to clean up twice.
        RefPtr<Scene> out = std::move(_outScene);
        _outScene.reset();
        out->onExit();
        out->cleanup();
    }
    _inScene->onEnterTransitionDidFinish();
}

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
