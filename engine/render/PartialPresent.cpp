#include "engine/render/PartialPresent.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace rv {
namespace {
constexpr int kGlxScreen = 0x800C;
constexpr unsigned kGlRenderer = 0x1F01;

// Whole words only: a longer name that starts the same must not count.
bool hasWord(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[n] == '\0' || p[n] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// The start of Xlib's error event (XErrorEvent), as far as it is read here.
struct XError {
    int type;
    void* display;
    unsigned long resource;
    unsigned long serial;
};

// While rectangles are shown: the first request they sent, the handler that was in place before,
// and whether one of them was refused. Xlib hands its callback no context of its own.
std::atomic<unsigned long> firstRequest{0};
std::atomic<bool> refused{false};
int (*outerHandler)(void*, void*) = nullptr;

int noteRefusal(void* display, void* event) {
    // Errors of requests sent before ours (by SDL, by the driver) go where they always went.
    if (static_cast<const XError*>(event)->serial < firstRequest) return outerHandler ? outerHandler(display, event) : 0;
    refused = true;
    return 0;
}

bool rasterisesOnTheCpu() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast");
}
}  // namespace

PartialPresent PartialPresent::probe() {
    PartialPresent p;
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || std::strcmp(video, "x11") != 0 || !SDL_GL_GetCurrentContext()) return p;
    using GetContext = void* (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
    auto display = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<GetDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto context = reinterpret_cast<GetContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto queryContext = reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
    auto extensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // Xlib is loaded with the GL library; its error handler is swapped while rectangles are shown.
    auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    auto nextRequest = reinterpret_cast<NextRequest>(dlsym(RTLD_DEFAULT, "XNextRequest"));
    if (!display || !drawable || !context || !queryContext || !extensions || !copy || !setErrorHandler || !sync ||
        !nextRequest)
        return p;
    void* dpy = display();
    void* ctx = context();
    if (!dpy || !ctx || !drawable() || !rasterisesOnTheCpu()) return p;
    // Calling an extension the server does not offer is a protocol error, which ends the process
    // under Xlib's default handler: use it only where it is listed.
    int screen = 0;
    if (queryContext(dpy, ctx, kGlxScreen, &screen) != 0) return p;
    if (!hasWord(extensions(dpy, screen), "GLX_MESA_copy_sub_buffer")) return p;
    p._display = display;
    p._drawable = drawable;
    p._copy = copy;
    p._setErrorHandler = setErrorHandler;
    p._sync = sync;
    p._nextRequest = nextRequest;
    return p;
}

bool PartialPresent::show(const std::vector<PixelRect>& rects, int outputHeight) const {
    if (!_copy) return false;
    void* dpy = _display();
    const unsigned long drawable = _drawable();
    if (!dpy || !drawable) return false;
    // A window resized by its manager between drawing and showing makes the rectangles fall
    // outside its buffer; the display's error must not end the game (Xlib's default handler does).
    refused = false;
    firstRequest = _nextRequest(dpy);
    outerHandler = _setErrorHandler(noteRefusal);
    // GL counts rows from the bottom.
    for (const PixelRect& r : rects)
        if (!r.empty()) _copy(dpy, drawable, r.x0, outputHeight - r.y1, r.x1 - r.x0, r.y1 - r.y0);
    _sync(dpy, 0);
    _setErrorHandler(outerHandler);
    return !refused;
}

}  // namespace rv
