#pragma once
// A scene that shows the change from the running scene (out) to a new one (in) over a duration.
// The Director runs it like a scene: it hands it the out scene when asked to show it, advances it
// once per frame, and makes the in scene the running one once it has finished. The two scenes are
// held, not children, and the transition forwards their life-cycle calls in the order Director.h
// states.
#include "engine/scene/Scene.h"

namespace rv {

class TransitionScene : public Scene {
public:
    bool isTransition() const override { return true; }
    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }
    // Seconds since the transition started.
    double getElapsed() const { return _elapsed; }
    bool isFinished() const { return _finished; }

    // The scene shown at the start: the one running when the Director was asked to show this
    // transition (none for the first scene). Set before the transition runs.
    void setOutScene(Scene* scene);
    // Called by the Director once per frame while this is the running scene; true when the
    // transition finished in this step.
    bool advance(float dt);
    // Jumps to the end (a scene change requested while this transition still runs); true when it
    // had not finished before.
    bool finishNow();
    // Before it runs: begins `seconds` in, as if that much had passed (a fade held at its colour
    // while the next scene's files arrived goes on from there).
    void startAt(double seconds);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawState& parentState) override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* inScene);
    // Progress 0..1 of the transition; subclasses place the scenes.
    virtual void onProgress(float t) = 0;
    // Draws what the transition shows; the default draws out, then in.
    virtual void drawScenes(Renderer& renderer, const AffineTransform& world, const DrawState& state);

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0.f;
    double _elapsed = 0.0;
    bool _finished = false;
};

}  // namespace rv
