/*
 * Pulls packets from an FFmpeg demuxer, decodes them and converts due frames to RGBA, driven by
 * the caller's clock. open() sets up the demuxer, codec, packet and frame; advanceTo() then loops
 * over receive() and convert() until it meets a frame that lies in the future. That frame waits in
 * the single AVFrame, marked by `pending`, and must be dealt with before another is decoded. There
 * is no seeking: an earlier `seconds` leaves the current picture in place.
 */
#include "engine/render/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/base/Log.h"

namespace rv {
namespace {
constexpr const char* TAG = "video";

std::string avError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof(buf));
    return buf;
}
}  // namespace

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    int64_t startPts = 0;
    double duration = 0.0;
    std::vector<uint8_t> pixels;
    double frameTime = -1.0;
    bool inputDone = false;  // the demuxer is drained; the decoder is being flushed
    bool finished = false;
    // A decoded frame whose time has not come yet.
    bool pending = false;
    double pendingTime = 0.0;

    // These free functions accept null, so open() can return at any step and leave a half-built
    // Impl to this destructor.
    ~Impl() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(sws);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Gets the next decoded frame into `frame`; false at the end of the stream or on an error.
    bool receive() {
        for (;;) {
            // EAGAIN means the decoder wants more input. Frames are drained before a packet is
            // sent, so the decoder has room for it.
            int rc = avcodec_receive_frame(codec, frame);
            if (rc == 0) return true;
            if (rc == AVERROR_EOF) return false;
            if (rc != AVERROR(EAGAIN)) {
                logE(TAG, "decoding failed: " + avError(rc));
                return false;
            }
            if (inputDone) return false;
            rc = av_read_frame(format, packet);
            if (rc < 0) {
                // Any read error counts as the end of input. The null packet makes the decoder
                // give up its buffered frames, after which it answers EOF.
                inputDone = true;
                avcodec_send_packet(codec, nullptr);  // flush the frames still inside the decoder
                continue;
            }
            // Packets of other streams, such as audio, are dropped; the unref below releases the
            // data either way before the packet is reused.
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    void convert() {
        int w = codec->width, h = codec->height;
        // Reuses the scaler while size and pixel format stay the same, and rebuilds it when they
        // change.
        sws = sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                   nullptr, nullptr, nullptr);
        if (!sws) return;
        pixels.resize(size_t(w) * size_t(h) * 4);
        uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {w * 4, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        logE(TAG, "cannot open " + path + ": " + avError(rc));
        return nullptr;
    }
    if ((rc = avformat_find_stream_info(impl->format, nullptr)) < 0) {
        logE(TAG, "cannot read streams of " + path + ": " + avError(rc));
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || !decoder) {
        logE(TAG, path + " has no decodable video stream");
        return nullptr;
    }
    AVStream* st = impl->format->streams[impl->stream];
    impl->codec = avcodec_alloc_context3(decoder);
    if (!impl->codec || avcodec_parameters_to_context(impl->codec, st->codecpar) < 0 ||
        avcodec_open2(impl->codec, decoder, nullptr) < 0 || impl->codec->width <= 0 || impl->codec->height <= 0) {
        logE(TAG, "cannot start the decoder for " + path);
        return nullptr;
    }
    impl->timeBase = av_q2d(st->time_base);
    if (st->start_time != AV_NOPTS_VALUE) impl->startPts = st->start_time;
    // The container's duration is in AV_TIME_BASE units, so 2500000 gives 2.5 s; the stream's own
    // duration, in its time base, is the fallback.
    if (impl->format->duration > 0) impl->duration = double(impl->format->duration) / AV_TIME_BASE;
    else if (st->duration > 0) impl->duration = double(st->duration) * impl->timeBase;
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    if (!impl->packet || !impl->frame) return nullptr;
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

int VideoDecoder::getWidth() const { return _impl->codec->width; }
int VideoDecoder::getHeight() const { return _impl->codec->height; }
double VideoDecoder::getDuration() const { return _impl->duration; }
bool VideoDecoder::isFinished() const { return _impl->finished; }
const std::vector<uint8_t>& VideoDecoder::getPixels() const { return _impl->pixels; }
double VideoDecoder::getFrameTime() const { return _impl->frameTime; }

bool VideoDecoder::advanceTo(double seconds) {
    Impl& d = *_impl;
    bool changed = false;
    while (!d.finished) {
        if (!d.pending) {
            if (!d.receive()) {
                d.finished = true;
                break;
            }
            int64_t pts = d.frame->best_effort_timestamp;
            // Times are relative to the stream's start: pts 1040 with start 1000 and time base
            // 1/1000 gives 0.04 s. A frame without a timestamp takes the current picture's time,
            // or 0 before the first picture, so it does not wait.
            d.pendingTime = pts == AV_NOPTS_VALUE ? (d.frameTime < 0 ? 0.0 : d.frameTime) : double(pts - d.startPts) * d.timeBase;
            d.pending = true;
        }
        // At 25 frames per second, advanceTo(0.1) from the start converts 0.00, 0.04 and 0.08,
        // then leaves 0.12 pending. The 1e-9 absorbs rounding at the exact due time.
        if (d.pendingTime > seconds + 1e-9) break;
        d.convert();
        d.frameTime = d.pendingTime;
        d.pending = false;
        av_frame_unref(d.frame);
        changed = true;
    }
    return changed;
}

}  // namespace rv
