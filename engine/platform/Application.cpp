#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/AssetRoot.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/GamePads.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/ScriptHost.h"
#include "engine/platform/ScriptParser.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/platform/StateDump.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneServices.h"

namespace rv {
namespace {
constexpr const char* TAG = "app";
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int kDesignWidth = 768;
constexpr int kDesignHeight = 1024;
Application* g_instance = nullptr;

using TouchPoints = std::vector<TouchInput::Point>;

TouchPoints toPoints(const ScriptHost::TouchList& list) {
    TouchPoints out;
    out.reserve(list.size());
    for (const auto& [id, p] : list) out.push_back({id, p});
    return out;
}
}  // namespace

// The script's view of the application, and the per-frame input batches of the window.
class Application::Host : public ScriptHost {
public:
    explicit Host(Application& app) : _app(app) {}

    void touchesBegan(const TouchList& t) override { dispatch(EventTouch::EventCode::BEGAN, toPoints(t)); }
    void touchesMoved(const TouchList& t) override { dispatch(EventTouch::EventCode::MOVED, toPoints(t)); }
    void touchesEnded(const TouchList& t) override { dispatch(EventTouch::EventCode::ENDED, toPoints(t)); }
    void touchesCancelled(const TouchList& t) override { dispatch(EventTouch::EventCode::CANCELLED, toPoints(t)); }
    void background() override { _app.enterBackground(); }
    void foreground() override { _app.enterForeground(); }
    void screenshot(const std::string& path) override { _app.saveScreenshot(path); }
    void dump(const std::string& path) override {
        Director* d = Director::getInstance();
        std::string scene;
        if (Scene* running = d->getRunningScene()) {
            const auto& children = running->getChildren();
            scene = children.empty() ? running->getDescription() : children.front()->getDescription();
        }
        StateDump::writeToFile(path, d->getTotalTime(), scene);
    }
    void quit() override { _app.requestQuit(); }
    void key(EventKey::Device device, const std::string& name, bool pressed) override {
        _app.keyInput(device, name, pressed);
    }

    static void dispatch(EventTouch::EventCode phase, const TouchPoints& points) {
        if (points.empty()) return;
        Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, points);
    }

    // Window input, gathered while events are polled and handed over once per frame so touches
    // that begin in the same frame reach the game as one batch.
    TouchPoints began, moved, ended, cancelled;
    std::map<SDL_FingerID, int> fingerIds;
    bool mouseDown = false;
    std::unique_ptr<ScriptRunner> script;
    std::unique_ptr<GamePads> pads;  // windowed runs

    void flushInput() {
        dispatch(EventTouch::EventCode::BEGAN, began);
        dispatch(EventTouch::EventCode::MOVED, moved);
        dispatch(EventTouch::EventCode::ENDED, ended);
        dispatch(EventTouch::EventCode::CANCELLED, cancelled);
        began.clear();
        moved.clear();
        ended.clear();
        cancelled.clear();
    }

    int fingerTouchId(SDL_FingerID finger, bool create) {
        auto it = fingerIds.find(finger);
        if (it != fingerIds.end()) return it->second;
        if (!create) return -1;
        int id = 1;  // 0 is the mouse
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& kv : fingerIds) taken = taken || kv.second == id;
            if (!taken) break;
        }
        fingerIds[finger] = id;
        return id;
    }

private:
    Application& _app;
};

Application* Application::getInstance() { return g_instance; }

Application::Application() : _host(std::make_unique<Host>(*this)) { g_instance = this; }

Application::~Application() {
    shutdown();
    if (g_instance == this) g_instance = nullptr;
}

void Application::enterBackground() {
    if (_inBackground) return;
    _inBackground = true;
    Trace::emit("lifecycle", "background");
    Director::getInstance()->getEventDispatcher()->getTouchInput().cancelAll();
    _host->fingerIds.clear();
    _host->mouseDown = false;
    SceneServices::get().applicationDidEnterBackground();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    Trace::emit("lifecycle", "foreground");
    applicationWillEnterForeground();
    SceneServices::get().applicationWillEnterForeground();
}

bool Application::openOutput() {
    RendererConfig config;
    config.title = _title;
    config.headless = _options.headless;
    config.windowClass = _windowClass;
    if (!config.headless && !_iconName.empty())
        config.iconPath = FileUtils::getInstance()->fullPathForFilename(_iconName);
    config.fullscreen = _options.fullscreen;
    int w = _options.windowWidth.value_or(kDesignWidth);
    int h = _options.windowHeight.value_or(kDesignHeight);
    if (!config.headless && !_options.windowWidth) PlatformBackend::defaultWindowSize(w, h);
    config.width = w;
    config.height = h;
    config.keepsPixels = PlatformBackend::windowKeepsPixels();
    _renderer = Renderer::create(config);
    if (!_renderer) return false;
    logI(TAG, "renderer " + _renderer->getDriverName() + (config.headless ? " (headless)" : ""));
    // In a window a frame equal to the one on screen (nothing moved) is not drawn again.
    if (!config.headless) _renderer->setDeferred(true);
    return true;
}

// The view's frame is the output in pixels; the renderer maps design points the same way the
// view maps touches (through the view's viewport), so what is drawn and what is touched agree.
//
// When the output changes size after the view was set up (F11, a window manager's maximise or a
// drag of the border), the design size in effect is kept and the picture is fitted into the new
// output with bars: the running scene was laid out for that size and is never laid out again, so
// a new visible width would leave it off-centre with nothing drawn beside it. Going back to the
// first size gives the first picture again, pixel for pixel.
void Application::syncView() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view || !_renderer) return;
    Size out = _renderer->getOutputSize();
    if (out.width <= 0 || out.height <= 0) return;
    if (view->getFrameSize() != out) {
        const ResolutionPolicy policy = view->getResolutionPolicy();
        if (policy != ResolutionPolicy::SHOW_ALL && policy != ResolutionPolicy::UNKNOWN) {
            const Size laidOut = view->getDesignResolutionSize();
            view->setDesignResolutionSize(laidOut.width, laidOut.height, ResolutionPolicy::SHOW_ALL);
        }
        view->setFrameSize(out.width, out.height);
    }
    const float scale = view->getScaleY() > 0.f ? view->getScaleY() : 1.f;
    const Rect& port = view->getViewPortRect();
    _renderer->setViewport(Vec2(-port.origin.x / scale, -port.origin.y / scale), scale);
    // Art reaching past the design area (wide backgrounds, particles, a note sliding in) must not
    // show in the bars: they are cut off, or drawn over by the letterbox image after the scene.
    if (_letterboxImage.empty()) {
        _renderer->setClip(Rect(port.origin.x, out.height - port.origin.y - port.size.height, port.size.width,
                                port.size.height));
    } else {
        _renderer->setClip(Rect());
    }
}

bool Application::saveScreenshot(const std::string& path) {
    // Headless, the renderer opens with the first picture asked for.
    if (!_renderer && _options.headless && openOutput()) syncView();
    if (!_renderer) {
        logE(TAG, "screenshot " + path + ": no renderer");
        return false;
    }
    drawFrame();
    return _renderer->saveScreenshot(path);
}

void Application::drawFrame() {
    syncView();
    _renderer->beginFrame(Color4B::BLACK);
    Director::getInstance()->drawScene(*_renderer);
    drawLetterbox();
    _renderer->flush();
}

void Application::setLetterboxImage(const std::string& file) {
    _letterboxImage = file;
    // Kept in memory for as long as the game runs: the bars may show on any screen.
    if (!file.empty()) TextureCache::current()->useImages(this, {file});
}

// The image covers the whole output, its shape kept (cut at the longer side); each bar shows its
// own part of it, drawn over whatever the scene drew there.
void Application::drawLetterbox() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (_letterboxImage.empty() || !view) return;
    const Size out = _renderer->getOutputSize();
    const Rect& port = view->getViewPortRect();
    if (port.origin.x <= 0.5f && port.origin.y <= 0.5f) return;  // no bars
    Texture2D* image = TextureCache::current()->addImage(_letterboxImage);
    if (!image || image->getPixelsWide() <= 0 || image->getPixelsHigh() <= 0) return;
    const float cover = std::max(out.width / float(image->getPixelsWide()), out.height / float(image->getPixelsHigh()));
    const float w = image->getPixelsWide() * cover, h = image->getPixelsHigh() * cover;
    const float x0 = (out.width - w) / 2.f, y0 = (out.height - h) / 2.f;
    // The bars, in output pixels from the bottom left (as the viewport below counts them).
    std::vector<Rect> bars;
    if (port.origin.x > 0.5f) {
        bars.emplace_back(0.f, 0.f, port.origin.x, out.height);
        bars.emplace_back(port.getMaxX(), 0.f, out.width - port.getMaxX(), out.height);
    } else {
        bars.emplace_back(0.f, 0.f, out.width, port.origin.y);
        bars.emplace_back(0.f, port.getMaxY(), out.width, out.height - port.getMaxY());
    }
    const Vec2 origin = _renderer->getViewportOrigin();
    const float scale = _renderer->getViewportScale();
    _renderer->setViewport(Vec2::ZERO, 1.f);
    const Color4B white(255, 255, 255, 255);
    for (const Rect& b : bars) {
        if (b.size.width <= 0.f || b.size.height <= 0.f) continue;
        // Texture coordinates count down from the image's top.
        const float u0 = (b.getMinX() - x0) / w, u1 = (b.getMaxX() - x0) / w;
        const float v0 = 1.f - (b.getMinY() - y0) / h, v1 = 1.f - (b.getMaxY() - y0) / h;
        const Vertex corners[4] = {{Vec2(b.getMinX(), b.getMinY()), white, Vec2(u0, v0)},
                                   {Vec2(b.getMaxX(), b.getMinY()), white, Vec2(u1, v0)},
                                   {Vec2(b.getMinX(), b.getMaxY()), white, Vec2(u0, v1)},
                                   {Vec2(b.getMaxX(), b.getMaxY()), white, Vec2(u1, v1)}};
        _renderer->drawQuad(image, BlendFunc::DISABLE, corners);
    }
    _renderer->setViewport(origin, scale);
}

void Application::goBack() {
    if (_inBackground) return;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kBackEvent);
}

void Application::keyInput(EventKey::Device device, const std::string& name, bool pressed, bool repeat) {
    if (_inBackground) return;
    const bool taken =
        Director::getInstance()->getEventDispatcher()->dispatchKey(device, name, pressed, repeat);
    const EventKey::Nav nav = EventKey::navOf(device, name);
    if (!taken && pressed && !repeat && (nav == EventKey::Nav::BACK || nav == EventKey::Nav::MENU)) goBack();
}

void Application::pollEvents() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    auto toDesign = [&](float windowX, float windowY) {
        // Window points to output pixels (HiDPI), then through the view.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(_renderer->getWindow(), &ww, &wh);
        Size out = _renderer->getOutputSize();
        Vec2 px(windowX * out.width / float(std::max(ww, 1)), windowY * out.height / float(std::max(wh, 1)));
        return view ? view->convertFrameToDesign(px) : px;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: requestQuit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: enterBackground(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: enterForeground(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        syncView();
                        _renderer->invalidate();
                        break;
                    default: _renderer->invalidate(); break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                        SDL_Window* w = _renderer->getWindow();
                        bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                        SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    break;
                }
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                if (name && *name)
                    keyInput(EventKey::Device::KEYBOARD, name, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _inBackground) break;
                _host->mouseDown = true;
                _host->began.push_back({0, toDesign(float(e.button.x), float(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !_host->mouseDown) break;
                _host->moved.push_back({0, toDesign(float(e.motion.x), float(e.motion.y))});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_host->mouseDown) break;
                _host->mouseDown = false;
                _host->ended.push_back({0, toDesign(float(e.button.x), float(e.button.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (_inBackground) break;
                int ww = 1, wh = 1;
                SDL_GetWindowSize(_renderer->getWindow(), &ww, &wh);
                Vec2 p = toDesign(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
                int id = _host->fingerTouchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERDOWN) {
                    _host->began.push_back({id, p});
                } else if (e.type == SDL_FINGERMOTION) {
                    _host->moved.push_back({id, p});
                } else {
                    _host->ended.push_back({id, p});
                    _host->fingerIds.erase(e.tfinger.fingerId);
                }
                break;
            }
            default:
                if (_host->pads) _host->pads->handle(e);
                break;
        }
    }
    _host->flushInput();
}

std::optional<int> Application::launch() {
    // Opened here only when the caller has not opened it already (main() does, before the game's
    // entry point logs): opening again would truncate the lines written so far.
    if (!_options.tracePath.empty() && !Trace::isOpen() && !Trace::open(_options.tracePath)) return 1;

    // The script is read before anything starts so a bad one fails fast with status 2.
    if (!_options.scriptPath.empty()) {
        ScriptParser::Result parsed = ScriptParser::parseFile(_options.scriptPath);
        if (!parsed.ok()) {
            std::fprintf(stderr, "%s: %s\n", CommandLine::programName().c_str(), parsed.error.c_str());
            return 2;
        }
        _host->script = std::make_unique<ScriptRunner>(std::move(parsed.commands), *_host);
    }

    // Before SDL starts, which would take over two of the three signals for its own quit event.
    QuitSignals::install();

    FileUtils* files = FileUtils::getInstance();
    if (!_options.writableDir.empty()) files->setWritablePath(_options.writableDir);
    // Before anything reads or writes the save: a second game on the same folder would make the
    // last writer win and could remove the first one's write in flight.
    std::string lockError;
    switch (files->lockWritablePath(lockError)) {
        case DirectoryLock::Status::Acquired: break;
        case DirectoryLock::Status::HeldElsewhere:
            std::fprintf(stderr, "%s: another game is running on the save folder %s; quitting without touching it\n",
                         CommandLine::programName().c_str(), files->getWritablePath().c_str());
            return kFolderInUseExitCode;
        case DirectoryLock::Status::Failed:
            // A read-only or missing home must not stop the game; its saves will say why they fail.
            logE(TAG, "save folder not locked: " + lockError);
            break;
    }
    if (_options.assetsDir.empty()) {
        char* base = SDL_GetBasePath();  // the executable's folder, null when unknown
        files->setAssetRoot(AssetRoot::find(
            AssetRoot::candidates(base ? base : "", files->getDataFolderName(), AssetRoot::configuredLayout()),
            files->getSearchPaths()));
        SDL_free(base);
    } else {
        files->setAssetRoot(_options.assetsDir);
    }

    _seed = _options.seed ? *_options.seed : long(std::time(nullptr));
    srand48(_seed);
    ParticleSystemQuad::setRandomSeed(uint32_t(_seed));

    if (_options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The name sound servers show for the game's stream, and screen savers for its inhibition.
    SDL_SetHint(SDL_HINT_APP_NAME, _title.c_str());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Headless runs draw only for screenshots: the renderer (and its GL driver) waits until one
    // is asked for.
    if (!_options.headless && !openOutput()) {
        std::fprintf(stderr, "%s: cannot open the window output; try --headless\n",
                     CommandLine::programName().c_str());
        return 1;
    }
    _ran = true;
    if (!_options.headless) {
        _host->pads = std::make_unique<GamePads>([this](const std::string& button, bool pressed) {
            keyInput(EventKey::Device::PAD, button, pressed);
        });
        if (!_host->pads->start()) _host->pads.reset();
    }
    TextureCache::current();

    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        Size out = _renderer ? _renderer->getOutputSize()
                             : Size(float(_options.windowWidth.value_or(kDesignWidth)),
                                    float(_options.windowHeight.value_or(kDesignHeight)));
        director->setOpenGLView(GLView::createWithRect(_title, Rect(0, 0, out.width, out.height)));
    }
    syncView();
    if (!applicationDidFinishLaunching()) {
        logE(TAG, "the game did not finish launching");
        return 1;
    }
    syncView();
    _frameStart = std::chrono::steady_clock::now();
    return std::nullopt;
}

bool Application::stepFrame() {
    Director* director = Director::getInstance();
    if (_quitRequested || director->isEndRequested()) return false;
    if ((_quitSignal = QuitSignals::received()) != 0) {
        logI(TAG, std::string(QuitSignals::name(_quitSignal)) + ": saving and quitting");
        return false;
    }
    double dt = kHeadlessFrame;
    if (!_options.headless) {
        auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - _frameStart).count();
        _frameStart = now;
        // A stall (a dragged window, a debugger, a hidden tab) must not fire a second of actions at once.
        dt = std::clamp(dt, 0.0, 0.25);
        pollEvents();
    }
    if (_host->script) _host->script->step(director->getTotalTime());
    if (_quitRequested) return false;
    director->mainLoop(dt);
    if (_options.seconds && director->getTotalTime() >= *_options.seconds - 1e-9) return false;
    if (!_options.headless) {
        drawFrame();
        _renderer->present();
    }
    return true;
}

double Application::secondsIntoFrame() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameStart).count();
}

int Application::finish() {
    // Leaving saves the way the background call does (already done when in the background).
    enterBackground();
    shutdown();
    return _quitSignal ? QuitSignals::exitStatus(_quitSignal) : 0;
}

void Application::shutdown() {
    _host->script.reset();
    _host->pads.reset();
    if (_ran) TextureCache::current()->waitForDecodes();
    if (_renderer || _ran) {
        _renderer.reset();
        Trace::close();
        _ran = false;
    }
}

}  // namespace rv
