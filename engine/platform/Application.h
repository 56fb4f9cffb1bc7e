#pragma once
// The host: opens the window (or the offscreen one headless), steps frames and turns SDL events
// into touches and life-cycle calls. The application derives its own class from it and defines
// rv::createApplication(). Who calls the frame step is the backend's business: the desktop loops
// over it (engine/platform/desktop), the browser calls it once per animation frame
// (engine/platform/web); launch, step and finish are the same code for both.
//
// Frame loop: interactive runs advance by the steady clock (vsync paced); headless runs advance
// exactly 1/60 s a frame and run as fast as the CPU allows, drawing only for screenshots. Each
// frame: events -> script -> Director::mainLoop(dt) (skipped while the animation is stopped) ->
// draw. The mouse is touch 0; fingers get ids from 1, touches that begin in one frame go to the
// dispatcher as one batch. Minimising / hiding the window enters the background, restoring it
// returns to the foreground; closing the window (or `quit`, or --seconds running out) makes the
// same background call, so the game saves, and then ends the loop. SIGTERM, SIGINT and SIGHUP
// do the same at the start of the next frame, headless or windowed (QuitSignals).
//
// Keys and game-pad buttons (GamePads, hot-plugged) go to the dispatcher's key listeners by their
// SDL names (EventKey), and so do a script's `key` and `pad` lines. A BACK or MENU key that no
// listener takes (Escape, the Android back key, the pad's b, back and start) then dispatches the
// custom event kBackEvent (no user data): screens with a way back listen for it.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/events/EventKey.h"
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

    // The window's title (and the first view's name); set before run().
    void setTitle(const std::string& title) { _title = title; }
    // An image stretched over the whole output, its shape kept, behind a letterboxed view: what
    // the bars beside or above the picture show. Empty (the default): black bars.
    void setLetterboxImage(const std::string& file);
    // The window's class, which desktops match to the application's desktop entry, and the
    // asset (a PNG) its icon is read from; set before run(). Empty: SDL's defaults.
    void setWindowClass(const std::string& windowClass) { _windowClass = windowClass; }
    void setWindowIcon(const std::string& assetName) { _iconName = assetName; }

    // Runs until quit; returns the process exit status (0, 1 when the host cannot start, 2 for a
    // bad script, kFolderInUseExitCode when another game holds the save folder's lock, 128 + N
    // after signal N asked it to quit). Defined by the backend; in the browser it returns once the
    // frames are scheduled.
    static constexpr int kFolderInUseExitCode = 3;
    int run();

    // The backend's three calls. launch() reads the script, opens the output and starts the game:
    // an exit status when it cannot. stepFrame() runs one frame (input, script, actions, drawing)
    // and returns false once the run should end. finish() saves as the close button does and
    // closes the output; its result is the exit status of a run that launched.
    std::optional<int> launch();
    bool stepFrame();
    int finish();
    // Seconds since the current frame began (interactive runs), for a backend pacing its loop.
    double secondsIntoFrame() const;

    // The life-cycle transitions, callable by the game or tests too; repeated calls are ignored.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _inBackground; }
    // Leaves the loop after the current frame, saving as the close button does.
    void requestQuit() { _quitRequested = true; }

    static constexpr const char* kBackEvent = "BACK_PRESSED";
    // What Escape and the back key do: dispatches kBackEvent, unless in the background.
    void goBack();
    // A key or pad button from the window or a script: to the key listeners, then goBack() for
    // a BACK or MENU press none of them took. Ignored in the background.
    void keyInput(EventKey::Device device, const std::string& name, bool pressed, bool repeat = false);

    // Draws the current frame and writes it as a PNG. False without a renderer or on failure.
    bool saveScreenshot(const std::string& path);
    // Null until run() has opened the output.
    Renderer* getRenderer() const { return _renderer.get(); }

private:
    class Host;
    bool openOutput();
    void syncView();
    void pollEvents();
    void drawFrame();
    void drawLetterbox();
    void shutdown();

    LaunchOptions _options;
    std::string _title = "App";
    std::string _letterboxImage;
    std::string _windowClass;
    std::string _iconName;
    long _seed = 0;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Host> _host;
    bool _inBackground = false;
    bool _quitRequested = false;
    int _quitSignal = 0;  // the signal that asked the run to end, if any
    bool _ran = false;  // launch() got past opening its output
    std::chrono::steady_clock::time_point _frameStart;
};

// Defined by the application, called by main() before the command line is parsed: names the
// program (CommandLine::setProgram), adds its options and names its data folder.
void declareApplication();
// Defined by the application: makes its Application. main() owns the result.
Application* createApplication();

}  // namespace rv
