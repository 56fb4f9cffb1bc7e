#pragma once
// A node that follows the application's life cycle (a video pauses when the application goes to
// the background) implements this and adds itself to SceneServices while it runs. The host's
// calls reach it after the touches in flight are cancelled and before the application's own
// handler runs on the way to the background; on the way back, after it.
namespace rv {

class LifecycleListener {
public:
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() {}

protected:
    ~LifecycleListener() = default;
};

}  // namespace rv
