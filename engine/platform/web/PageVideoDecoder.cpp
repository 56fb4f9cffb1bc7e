// The browser's VideoDecoder: the page's own <video> element decodes the file, as a phone's
// native player would, and each new picture it shows is copied into the pixels the VideoPlayer
// draws. The wasm then carries no video codec of its own (FFmpeg's H.264 would be a third of it).
//
// The element plays on the browser's clock; the engine's clock, which the player passes in, is
// the steady one in a browser too, so the two run together. The element is held back when it runs
// ahead (the player paused, the tab hidden) and sent to the player's time when it falls far
// behind. A file the browser cannot play ends the video at once, as an unplayable file does on
// the desktop.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/VideoDecoder.h"

namespace rv {

struct VideoDecoder::Impl {
    int id = 0;  // the page's record of the element, Module.videos[id]
    std::string path;
    int width = 0, height = 0;
    double duration = 0.0;
    std::vector<uint8_t> pixels;
    double frameTime = 0.0;
    bool finished = false;
    // Where the page writes what the element knows: filled on each advance.
    struct Report {
        int32_t width = 0, height = 0;
        double duration = 0.0, currentTime = 0.0;
    } report;
    static_assert(offsetof(Report, duration) == 8 && offsetof(Report, currentTime) == 16, "the page writes these offsets");

    ~Impl() {
        EM_ASM({
            var v = Module.videos && Module.videos[$0];
            if (!v) return;
            v.video.pause();
            v.video.removeAttribute('src');
            v.video.load();
            URL.revokeObjectURL(v.url);
            delete Module.videos[$0];
        }, id);
    }
};

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& path) {
    const int id = EM_ASM_INT({
        var bytes;
        try {
            bytes = FS.readFile(UTF8ToString($0));
        } catch (e) {
            return 0;
        }
        Module.videos = Module.videos || {};
        Module.nextVideo = (Module.nextVideo || 0) + 1;
        var url = URL.createObjectURL(new Blob([bytes], {type: 'video/mp4'}));
        var video = document.createElement('video');
        // Written field by field: a comma outside parentheses would end the macro's argument.
        var v = {};
        v.video = video;
        v.url = url;
        v.canvas = document.createElement('canvas');
        v.shown = -1;
        v.ended = false;
        v.failed = false;
        video.muted = true;
        video.playsInline = true;
        video.setAttribute("playsinline", "");
        video.preload = 'auto';
        video.addEventListener('ended', function() { v.ended = true; });
        video.addEventListener('error', function() { v.failed = true; });
        video.src = url;
        Module.videos[Module.nextVideo] = v;
        return Module.nextVideo;
    }, path.c_str());
    if (!id) {
        logE("video", "cannot read " + path);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->id = id;
    impl->path = path;
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::getWidth() const { return _impl->width; }
int VideoDecoder::getHeight() const { return _impl->height; }
double VideoDecoder::getDuration() const { return _impl->duration; }
bool VideoDecoder::isFinished() const { return _impl->finished; }
const std::vector<uint8_t>& VideoDecoder::getPixels() const { return _impl->pixels; }
double VideoDecoder::getFrameTime() const { return _impl->frameTime; }

bool VideoDecoder::advanceTo(double seconds) {
    Impl& d = *_impl;
    if (d.finished) return false;
    // 0: nothing new; 1: a new picture, size known; -1: the element ended; -2: it cannot play the
    // file.
    const int state = EM_ASM_INT({
        var v = Module.videos[$0];
        var video = v.video;
        if (v.failed) return -2;
        if (video.readyState >= 1) {
            HEAP32[$2 >> 2] = video.videoWidth;
            HEAP32[($2 >> 2) + 1] = video.videoHeight;
            HEAPF64[($2 + 8) >> 3] = isFinite(video.duration) ? video.duration : 0;
        }
        var t = $1;
        if (video.currentTime > t + 0.25) {
            if (!video.paused) video.pause();
        } else if (!v.ended) {
            if (video.readyState >= 1 && t - video.currentTime > 0.5) video.currentTime = t;
            if (video.paused) {
                var played = video.play();
                if (played && played.catch) played.catch(function() {});
            }
        }
        HEAPF64[($2 + 16) >> 3] = video.currentTime;
        if (video.readyState < 2 || video.videoWidth <= 0 || video.currentTime === v.shown) return v.ended ? -1 : 0;
        v.shown = video.currentTime;
        var w = video.videoWidth;
        var h = video.videoHeight;
        if (v.canvas.width !== w || v.canvas.height !== h) {
            v.canvas.width = w;
            v.canvas.height = h;
            v.context = v.canvas.getContext('2d', {willReadFrequently: true});
        }
        v.context.drawImage(video, 0, 0, w, h);
        v.picture = v.context.getImageData(0, 0, w, h).data;
        return 1;
    }, d.id, seconds, &d.report);
    d.width = d.report.width, d.height = d.report.height;
    d.duration = d.report.duration, d.frameTime = d.report.currentTime;
    if (state < 0) {
        d.finished = true;
        if (state == -2) logE("video", "the browser cannot play " + d.path + "; the video ends here");
        // The element's last picture and its length stand as the video's.
        if (d.duration > d.frameTime) d.frameTime = d.duration;
        return false;
    }
    if (state == 0) return false;
    d.pixels.resize(size_t(d.width) * size_t(d.height) * 4);
    EM_ASM({ HEAPU8.set(Module.videos[$0].picture, $1); }, d.id, d.pixels.data());
    return true;
}

}  // namespace rv
