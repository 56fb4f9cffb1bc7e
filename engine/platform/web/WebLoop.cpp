// The browser backend. The page calls main() once its files are in place (the packed assets,
// the save folder read back from the browser's storage, a fetched script); run() launches the
// game and hands the frame step to the browser, which calls it once per animation frame.
// Nothing here blocks: the browser paces the frames, and a hidden tab simply gets none.
//
// The page's own handlers call rv_page_hidden / rv_page_visible, because while a tab is
// hidden no frame runs to notice it; saving must happen in that handler, at once.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/files/AtomicFileWriter.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/web/PageArrivals.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace rv {
namespace {
// The save folder the page filled from the browser's storage before main() ran. The page names
// it on the Module object (Module.saveFolder), so its name is written in one place, the page's;
// empty when the page gives none.
std::string pageSaveFolder() {
    char folder[256] = {};
    EM_ASM({ stringToUTF8(String(Module.saveFolder || ""), $0, $1); }, folder, int(sizeof folder));
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// One line to the page's printer (Module.print), which shows it in the console and keeps it for
// the page's own readers.
void printLine(const std::string& line) {
    EM_ASM({ out(UTF8ToString($0)); }, line.c_str());
}

// The owner of the images the page has decoded while its cover waited for the tap.
const char kDecodedAhead = 0;

// Tells the page which screen runs (it offers a waiting update on the main menu, say).
void reportScene() {
    static Scene* reported = nullptr;
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running || running == reported || running->isTransition()) return;
    reported = running;
    EM_ASM({ if (Module.onScene) Module.onScene(UTF8ToString($0)); }, Director::sceneName(running).c_str());
}

void stepInBrowser(void* arg) {
    auto* app = static_cast<Application*>(arg);
    const bool goOn = app->stepFrame();
    reportScene();
    if (goOn) return;
    emscripten_cancel_main_loop();
    app->finish();
    printLine(CommandLine::programName() + ": finished");
}
}  // namespace

void PlatformBackend::defaultWindowSize(int& w, int& h) {
    // The page's style gives the canvas its box (the shapes the game is laid out for, inside the
    // screen's safe area); SDL follows that box from then on.
    w = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().width)); });
    h = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().height)); });
}

bool PlatformBackend::windowKeepsPixels() {
    return EM_ASM_INT({ return Module.keepsDrawingBuffer ? 1 : 0; }) != 0;
}

int Application::run() {
    LaunchOptions options = getLaunchOptions();
    // A page has no offscreen mode, window size or folders of its own to choose.
    if (options.headless || options.windowWidth || options.fullscreen || !options.writableDir.empty())
        logW("web", "--headless, --window, --fullscreen and --writable-dir do not apply in the browser");
    options.headless = false;
    options.windowWidth.reset();
    options.windowHeight.reset();
    options.fullscreen = false;
    options.writableDir = pageSaveFolder();
    // Without it the save lives in memory only, for this visit.
    if (options.writableDir.empty())
        logE("web", "the page names no save folder (Module.saveFolder): progress is not kept");
    setLaunchOptions(options);
    // Every trace line is one console line, whatever --trace named: the console is the page's log.
    Trace::openCallback(printLine);
    // No threads without cross-origin isolation: images decode on this one.
    TextureCache::current()->setDecodeWorkers(1);
    FileUtils::getInstance()->setArrivals(std::make_unique<PageArrivals>());
    // The save folder is a copy in memory: the page copies each finished write to its storage
    // at once (and says so when that fails).
    AtomicFileWriter::setAfterWrite([](const std::string& path) {
        EM_ASM({
            if (Module.onFileWritten) Module.onFileWritten(UTF8ToString($0));
        }, path.c_str());
    });
    if (std::optional<int> failed = launch()) return *failed;
    // The first scene holds the images decoded ahead now, as far as it draws them.
    TextureCache::current()->releaseImages(&kDecodedAhead);
    // SDL's own visibility handler would queue a hidden/shown pair that the next frame replays
    // after the page's handlers have already made both calls.
    emscripten_set_visibilitychange_callback(nullptr, 0, nullptr);
    // Returns to the page at once (the frames run from the browser's loop); the application,
    // owned by main(), stays alive because main's stack is never unwound.
    emscripten_set_main_loop_arg(stepInBrowser, this, 0, 1);
    return 0;
}

}  // namespace rv

extern "C" {
// Called by the page once its cover waits for the tap: the images the first screens draw, by
// their full paths (the asset root is not set before main), one per line, to be decoded by
// rv_decode_slice, so that the tap, the logo and the menu follow with no decode in between. The
// game finds them by name through the paths they resolve to.
EMSCRIPTEN_KEEPALIVE void rv_decode_ahead(const char* names) {
    std::vector<std::string> list;
    for (const char* at = names ? names : ""; *at;) {
        const char* end = std::strchr(at, '\n');
        if (!end) end = at + std::strlen(at);
        if (end > at) list.emplace_back(at, end);
        at = *end ? end + 1 : end;
    }
    rv::TextureCache::current()->setDecodeWorkers(1);
    rv::TextureCache::current()->useImagesInSlices(&rv::kDecodedAhead, list);
}
// Called by the page between its tasks while the cover waits: decodes those images for about
// `milliseconds` (so no task of the page runs long, even on a slow phone); 0 once all are done.
EMSCRIPTEN_KEEPALIVE int rv_decode_slice(double milliseconds) {
    return rv::TextureCache::current()->decodeSlice(milliseconds / 1000.0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void rv_page_hidden() {
    if (rv::Application* app = rv::Application::getInstance()) app->enterBackground();
}
EMSCRIPTEN_KEEPALIVE void rv_page_visible() {
    if (rv::Application* app = rv::Application::getInstance()) app->enterForeground();
}
}
