/*
 * Draws a short title animation with cairo and pipes the raw frames into an ffmpeg process that
 * encodes them. encode starts ffmpeg through the shell, repaints one reused image for each frame,
 * has drawFrame paint the scene for that frame's time, and writes the pixels out row by row.
 * drawFrame layers the scene from back to front and depends on nothing but the time. It builds its
 * random generators anew with the same numbers on each call, which keeps the scattered shapes from
 * jumping between frames.
 */
#include "IntroVideo.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Image.h"
#include "Paint.h"

namespace artgen {

using namespace paint;

namespace {

// Clamped smoothstep: runs from 0 to 1 with zero slope at both ends, so movements start and stop
// softly. An input of 0.25 gives 0.0625 * 2.5, about 0.16.
double smooth(double t) {
    t = std::fmin(1, std::fmax(0, t));
    return t * t * (3 - 2 * t);
}

// One frame at time t (seconds): dusk over the jungle, the temple rising out of the mist, the sun
// sinking behind it, then the gold title.
void drawFrame(cairo_t* cr, double t) {
    const double W = IntroVideo::kWidth, H = IntroVideo::kHeight;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.10, 0.07, 0.20);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.55, 0.25, 0.22);
    cairo_pattern_add_color_stop_rgb(sky, 0.8, 0.95, 0.55, 0.25);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.2, 0.12, 0.08);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Sun.
    const double sunY = H * 0.52 + t * 8;
    glow(cr, W / 2, sunY, 170, {1, 0.75, 0.35}, 0.55);
    cairo_arc(cr, W / 2, sunY, 42, 0, 2 * M_PI);
    set(cr, {1, 0.88, 0.55});
    cairo_fill(cr);
    // Rays turning slowly.
    cairo_save(cr);
    cairo_translate(cr, W / 2, sunY);
    cairo_rotate(cr, t * 0.12);
    for (int i = 0; i < 12; ++i) {
        // The rotation adds up over the loop, which spaces the twelve rays 30 degrees apart.
        cairo_rotate(cr, M_PI / 6);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 400, -22);
        cairo_line_to(cr, 400, 22);
        cairo_close_path(cr);
        set(cr, {1, 0.85, 0.5}, 0.07 + 0.03 * std::sin(t * 2 + i));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Temple silhouette rising.
    const double rise = (1 - smooth(t / 1.6)) * 60;
    cairo_save(cr);
    // The offset shrinks from 60 pixels at the start to 0 at 1.6 seconds; at 0.8 seconds smooth
    // gives 0.5, so 30 pixels are left.
    cairo_translate(cr, 0, rise);
    set(cr, hex(0x24160F));
    const double base = H * 0.72;
    for (int step = 0; step < 5; ++step) {
        const double w = 300 - step * 50, h = 26;
        // The extra pixel of height reaches into the step below, so no seam shows between them.
        cairo_rectangle(cr, W / 2 - w / 2, base - (step + 1) * h, w, h + 1);
    }
    cairo_rectangle(cr, W / 2 - 22, base - 5 * 26 - 34, 44, 36);
    cairo_rectangle(cr, 0, base, W, H - base);
    cairo_fill(cr);
    cairo_restore(cr);
    // Jungle in front.
    Rng rng(7);
    // The number of random draws in these loops does not depend on t, so each clump keeps its
    // place and shape through the video.
    for (int layer = 0; layer < 2; ++layer) {
        for (int i = 0; i < 16; ++i) {
            const double x = rng.range(-20, W + 20);
            const double y = H * (0.74 + 0.1 * layer) + rng.range(-10, 10);
            set(cr, layer ? hex(0x0E1409) : hex(0x1A2410));
            cairo_new_path(cr);
            blobPath(cr, rng, x, y + 40, rng.range(40, 70), rng.range(40, 60), 9, 0.25);
            cairo_fill(cr);
        }
    }
    set(cr, hex(0x0B0F06));
    cairo_rectangle(cr, 0, H * 0.9, W, H * 0.1);
    cairo_fill(cr);
    // Mist.
    for (int i = 0; i < 5; ++i) {
        // The drift wraps over 584 pixels and is shifted by 100, so x runs from -100 to 484. With
        // a radius of 110, a puff jumps back only where its faint rim alone can reach the picture.
        const double x = std::fmod(i * 97 + t * (10 + i * 4), W + 200) - 100;
        glow(cr, x, H * 0.78 + i * 9, 110, {0.9, 0.75, 0.65}, 0.18);
    }
    // Title.
    const double a = smooth((t - 1.2) / 1.0);
    if (a > 0) {
        // The title is drawn opaque into a group and faded as a whole; fading each stroke and fill
        // by itself would let the outline show through the letters.
        cairo_push_group(cr);
        TextStyle ts;
        ts.size = 64 + 6 * (1 - a);
        ts.outlineWidth = 4;
        text(cr, "Ruvanta", W / 2, H * 0.24, ts);
        TextStyle sub;
        sub.size = 20;
        sub.outlineWidth = 2;
        sub.shadow = 1.5;
        sub.fill = {1, 0.95, 0.85};
        sub.fillBottom = {0.95, 0.8, 0.6};
        text(cr, "the temple remembers", W / 2, H * 0.33, sub);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, a);
    }
    // Sparkles once the title is up.
    Rng sp(11);
    for (int i = 0; i < 10; ++i) {
        // The position is drawn before the visibility test, so a hidden sparkle still uses up its
        // random numbers and the others stay put.
        const double x = W / 2 + sp.range(-130, 130), y = H * 0.24 + sp.range(-30, 30);
        const double phase = std::sin(t * 5 + i * 1.7);
        if (t > 2.0 && phase > 0.3) sparkle(cr, x, y, 10 * phase, {1, 0.95, 0.7}, phase);
    }
    // Fade in from and out to black.
    const double fade = std::fmin(smooth(t / 0.5), smooth((3.5 - t) / 0.5));
    // The 105 frames last 3.5 seconds: the scene is half black at 0.25 and 3.25 seconds, and the
    // last frame, at about 3.47, is nearly black.
    if (fade < 1) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1 - fade);
        cairo_paint(cr);
    }
}

}  // namespace

bool IntroVideo::encode(const std::string& ffmpeg, const std::string& outPath, std::string& error) {
    // Raw input carries no header, so the pixel format, size and rate given here must agree with
    // what is written below. bgra is how cairo's ARGB32 words lie in memory on a little-endian
    // machine.
    const std::string command =
        "'" + ffmpeg + "' -hide_banner -loglevel error -y -f rawvideo -pix_fmt bgra -s " +
        std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r " + std::to_string(kFps) +
        " -i - -c:v libx264 -preset veryfast -crf 27 -pix_fmt yuv420p -threads 1"
        " -x264-params threads=1:sliced-threads=0 -fflags +bitexact -flags:v +bitexact"
        " -map_metadata -1 -movflags +faststart '" +
        outPath + "'";
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe) {
        error = "cannot run " + ffmpeg;
        return false;
    }
    Image frame(kWidth, kHeight);
    bool ok = true;
    for (int i = 0; i < kFrames && ok; ++i) {
        cairo_t* cr = frame.context();
        // The image still holds the previous frame, so it is overwritten with opaque black before
        // OVER is restored for the blending in drawFrame.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        drawFrame(cr, static_cast<double>(i) / kFps);
        cairo_destroy(cr);
        cairo_surface_flush(frame.surface());
        const unsigned char* data = cairo_image_surface_get_data(frame.surface());
        const int stride = cairo_image_surface_get_stride(frame.surface());
        // Rows go out one at a time because the stride may be longer than the 4 * kWidth bytes
        // ffmpeg expects. A short write ends both loops.
        for (int y = 0; y < kHeight && ok; ++y)
            ok = std::fwrite(data + y * stride, 4, kWidth, pipe) == static_cast<size_t>(kWidth);
    }
    // Closing the pipe ends ffmpeg's input and waits for it to finish the file, so this runs after
    // a failed write too.
    const int status = pclose(pipe);
    if (!ok || status != 0) {
        error = "ffmpeg failed (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

}  // namespace artgen
