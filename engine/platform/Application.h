#pragma once
// The desktop host: opens the window (or the offscreen one headless), runs the frame loop and
// turns SDL events into touches and life-cycle calls. The game derives its AppDelegate from it
// and defines rv::createApplication().
//
// Frame loop: interactive runs advance by the steady clock (vsync paced); headless runs advance
// exactly 1/60 s a frame and run as fast as the CPU allows, drawing only for screenshots. Each
// frame: events -> script -> Director::mainLoop(dt) (skipped while the animation is stopped) ->
// draw. The mouse is touch 0; fingers get ids from 1, touches that begin in one frame go to the
// dispatcher as one batch. Minimising / hiding the window enters the background, restoring it
// returns to the foreground; closing the window (or `quit`, or --seconds running out) makes the
// same background call, so the game saves, and then ends the loop. Escape and the Android back key
// dispatch the custom event kBackEvent (no user data): screens with a way back listen for it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/platform/LaunchOptions.h"

namespace rv {

class Renderer;

class Application {
public:
    // The one application (null before one is constructed).
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    void setLaunchOptions(const LaunchOptions& options) { _options = options; }
    const LaunchOptions& getLaunchOptions() const { return _options; }
    // The seed of this run: --seed when given, else the time at launch. srand48 is seeded with it
    // before applicationDidFinishLaunching.
    long getRandomSeed() const { return _seed; }

    // Runs until quit; returns the process exit status (0, 1 when the host cannot start, 2 for a
    // bad script).
    int run();

    // The life-cycle transitions, callable by the game or tests too; repeated calls are ignored.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _inBackground; }
    // Leaves the loop after the current frame, saving as the close button does.
    void requestQuit() { _quitRequested = true; }

    static constexpr const char* kBackEvent = "BACK_PRESSED";
    // What Escape and the back key do: dispatches kBackEvent, unless in the background.
    void goBack();

    // Observers of the life cycle (video players pause on background). Returns an id for removal.
    int addLifecycleObserver(std::function<void(bool enteringBackground)> observer);
    void removeLifecycleObserver(int id);

    // Draws the current frame and writes it as a PNG. False without a renderer or on failure.
    bool saveScreenshot(const std::string& path);
    // Null until run() has opened the output.
    Renderer* getRenderer() const { return _renderer.get(); }
    // Seconds of the host clock: the sum of every frame's dt, also while the animation is stopped.
    double getHostTime() const { return _hostTime; }

private:
    class Host;
    bool openOutput();
    void syncView();
    void pollEvents();
    void drawFrame();
    void shutdown();

    LaunchOptions _options;
    long _seed = 0;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Host> _host;
    bool _inBackground = false;
    bool _quitRequested = false;
    bool _ran = false;  // run() got past opening its output
    double _hostTime = 0.0;
    int _nextObserverId = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> _observers;
};

// Defined by the game: makes its AppDelegate. main() owns the result.
Application* createApplication();

}  // namespace rv
