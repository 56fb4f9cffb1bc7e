#pragma once
// The engine's one loop owner: the running scene and its changes, the clock, and the frame. The
// scheduler, action manager, event dispatcher and view it hands out are the scene graph's own
// (SceneServices); the Director drives them.
//
// A frame, split so the platform loop can drive it:
//   mainLoop(dt): advances the engine clock by dt; unless animation is stopped, runs the
//     scheduler (the action manager first, then node updates and timers) and advances a running
//     transition; applies a pending scene change; drains the autorelease pool.
//   drawScene(renderer): draws the running scene (during a transition, the transition draws both).
// With animation stopped (the application in the background) the clock still advances, so a
// script can wait, but nothing ticks: no actions, schedules or transitions. Input and the life
// cycle still work.
//
// Scene changes: runWithScene applies at once when nothing runs yet; replaceScene applies at the
// end of the current frame's mainLoop. A direct change calls, on the old scene,
// onExitTransitionDidStart, onExit and cleanup, then on the new one onEnter and
// onEnterTransitionDidFinish. Through a transition: old.onExitTransitionDidStart, new.onEnter,
// [the transition runs; touches are off], old.onExit, old.cleanup, new.onEnterTransitionDidFinish.
// Each time a (non-transition) scene becomes the running scene the trace gets "scene NAME", NAME
// the getDescription() of the scene's first child (its layer), or of the scene when it has none.
//
// The clock (getTotalTime) is the trace's clock.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace rv {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class TransitionScene;

class Director {
public:
    static Director* getInstance();

    // --- scenes ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The running scene stays alive (exited, not cleaned up) under the new one until popScene.
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return _runningScene.get(); }
    bool isInTransition() const;
    // Asks the platform loop to quit after this frame.
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

    // --- view (SceneServices keeps it) ---
    GLView* getOpenGLView() const;
    void setOpenGLView(GLView* view);
    // From the view; without one, the 768 x 1024 design size with origin (0, 0).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The design resolution.
    Size getWinSize() const;
    // Design size x content scale factor.
    Size getWinSizeInPixels() const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scale);

    // --- timing ---
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }
    // Engine clock, seconds since launch (or since reset()).
    double getTotalTime() const { return _totalTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }

    // --- services (those of SceneServices, and the current texture cache) ---
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;
    TextureCache* getTextureCache() const;

    // --- the frame ---
    void mainLoop(double dt);
    void drawScene(Renderer& renderer);

    // Exits and releases every scene, drops all schedules, actions and listeners, drains the
    // autorelease pool and sets the clock to 0. For shutdown and for tests between cases.
    void reset();

    // What the trace calls a scene: the description of its first child (the screen's layer).
    static std::string sceneName(Scene* scene);

private:
    Director();
    ~Director() = delete;
    void setNextScene();
    void finishTransitionNow();
    static void traceScene(Scene* scene);

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    std::vector<RefPtr<Scene>> _sceneStack;  // pushed scenes below the running one
    bool _popRequested = false;
    float _contentScaleFactor = 1.f;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _endRequested = false;
    double _totalTime = 0.0;
    uint64_t _totalFrames = 0;
};

}  // namespace rv
