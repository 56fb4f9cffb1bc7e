/*
 * Supplies the drawing routines that pictures are built from: colour arithmetic, path builders,
 * stone and gold surfaces, plants, light effects and outlined text, all on the caller's cairo
 * context. Path builders leave a path for the caller to fill or stroke, while stoneFill and bevel
 * take the current path as their shape. Routines given an Rng advance it as they go, so adding or
 * removing a draw changes what is painted later with the same generator. Several of them leave the
 * source or line width changed.
 */
#include "Paint.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace artgen::paint {

// t is not clamped: 0 gives a, 1 gives b, and values outside that range overshoot.
RGB mix(RGB a, RGB b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A factor below 1 scales towards black, while the excess over 1 moves the colour towards white,
// so channels stay within 1. With 1.25, a channel of 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55.
RGB shade(RGB c, double f) {
    if (f >= 1) return mix(c, {1, 1, 1}, std::min(1.0, f - 1));
    return {c.r * f, c.g * f, c.b * f};
}

void set(cairo_t* cr, RGB c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Corners point left and right, with flat edges at top and bottom. ry is the distance to a flat
// edge, so a regular hexagon needs ry of about 0.866 * rx.
void hexPath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_move_to(cr, cx + rx, cy);
    cairo_line_to(cr, cx + rx / 2, cy + ry);
    cairo_line_to(cr, cx - rx / 2, cy + ry);
    cairo_line_to(cr, cx - rx, cy);
    cairo_line_to(cr, cx - rx / 2, cy - ry);
    cairo_line_to(cr, cx + rx / 2, cy - ry);
    cairo_close_path(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that the corner arcs cannot cross: a 40 x 10 box
    // asked for 8 gets 5.
    r = std::min(r, std::min(w, h) / 2);
    // Without this, the first arc would be joined by a line to any point the caller left current.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Places n points round an ellipse, each moved in or out by a random share of up to jitter, and
// draws a smooth closed outline guided by them. The outline passes through the midpoints between
// neighbours, so it stays somewhat inside the points. The path is added to the current one, and n
// must be at least 1.
void blobPath(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, int n, double jitter) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double k = 1 + rng.range(-jitter, jitter);
        p.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k});
    }
    // Midpoint between point i and the next, wrapping round the ring; mid(n) equals mid(0), so the
    // last curve ends where the first began.
    auto mid = [&](int i) {
        const auto& a = p[(i + n) % n];
        const auto& b = p[(i + 1 + n) % n];
        return std::pair{(a.first + b.first) / 2, (a.second + b.second) / 2};
    };
    auto m0 = mid(0);
    cairo_move_to(cr, m0.first, m0.second);
    for (int i = 1; i <= n; ++i) {
        const auto& c = p[i % n];
        auto m = mid(i);
        // Both control points sit on the same ring point, so each curve leaves and arrives along
        // the straight edges and neighbouring curves meet without a kink.
        cairo_curve_to(cr, c.first, c.second, c.first, c.second, m.first, m.second);
    }
    cairo_close_path(cr);
}

// Fills the current path with a light-to-dark gradient and scatters texture over it. The box x, y,
// w, h does not shape the fill; it sets the gradient's run and where and how many marks are
// strewn, so it should enclose the path.
void stoneFill(cairo_t* cr, Rng& rng, double x, double y, double w, double h, RGB base) {
    cairo_save(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.6, y + h);
    const RGB hi = shade(base, 1.18), lo = shade(base, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The marks below are scattered over the whole box, and this clip trims them to the shape
    // until the restore.
    cairo_clip_preserve(cr);
    // Mottling: large faint blotches, then fine grain.
    const int blotches = static_cast<int>(w * h / 900) + 3;
    // The counts grow with the area but have a minimum, so small stones are textured too: a 60 x
    // 60 box gets 3600 / 900 + 3 = 7 blotches, 100 grains and 1 vein.
    for (int i = 0; i < blotches; ++i) {
        const double bx = rng.range(x, x + w), by = rng.range(y, y + h), r = rng.range(6, 22);
        set(cr, rng.unit() < 0.5 ? shade(base, 0.8) : shade(base, 1.12), rng.range(0.08, 0.2));
        cairo_new_path(cr);
        blobPath(cr, rng, bx, by, r, r * rng.range(0.6, 1.0), 7, 0.3);
        cairo_fill(cr);
    }
    const int grains = static_cast<int>(w * h / 40) + 10;
    for (int i = 0; i < grains; ++i) {
        const double gx = rng.range(x, x + w), gy = rng.range(y, y + h);
        set(cr, rng.unit() < 0.5 ? shade(base, 0.55) : shade(base, 1.35), rng.range(0.15, 0.45));
        cairo_new_path(cr);
        cairo_arc(cr, gx, gy, rng.range(0.4, 1.3), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // Hairline veins and pits.
    const int veins = 1 + static_cast<int>(w * h / 9000);
    for (int i = 0; i < veins; ++i) {
        double vx = rng.range(x, x + w), vy = rng.range(y, y + h);
        cairo_new_path(cr);
        cairo_move_to(cr, vx, vy);
        for (int k = 0; k < 4; ++k) {
            vx += rng.range(-14, 14);
            vy += rng.range(-10, 10);
            cairo_line_to(cr, vx, vy);
        }
        set(cr, shade(base, 0.5), 0.35);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Strokes the path while clipped to that same path, so only the inner half of the line shows; that
// is why the line is set to twice the width. The path is kept for the caller.
void bevel(cairo_t* cr, double width, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, width * 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.96, 0.85, 0.55);
    // Two stops share the middle, both fully clear: the light half fades out as white and the dark
    // half starts from black, so neither tints the other.
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.05, 0.0, 0.6);
    cairo_set_source(cr, g);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Lays rows like brickwork, with each second row shifted left by half a block. Blocks at the
// border may stick out of the area, since nothing is clipped here, and bw and bh must be above 0
// for the loops to end.
void blocks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double bw, double bh, RGB base) {
    for (double row = y, r = 0; row < y + h; row += bh, ++r) {
        const double shift = (static_cast<int>(r) % 2) * bw / 2;
        for (double col = x - shift; col < x + w; col += bw) {
            const RGB c = shade(base, rng.range(0.82, 1.08));
            cairo_new_path(cr);
            // This darker shape lies under a slightly smaller one and shows as a rim round it: 1
            // pixel at the sides, 0.5 at the top and 1.5 at the bottom.
            roundRect(cr, col + 1.5, row + 1.5, bw - 3, bh - 3, 3);
            set(cr, shade(c, 0.4));
            cairo_fill(cr);
            cairo_new_path(cr);
            roundRect(cr, col + 2.5, row + 2, bw - 5, bh - 5, 3);
            stoneFill(cr, rng, col, row, bw, bh, c);
            bevel(cr, 2, col, row, bw, bh);
            cairo_new_path(cr);
        }
    }
}

void moss(cairo_t* cr, Rng& rng, double cx, double cy, double r, int clumps) {
    for (int i = 0; i < clumps; ++i) {
        // Picking the distance evenly, not by area, crowds the clumps towards the centre; the 0.7
        // below flattens the patch.
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0, r);
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.7;
        const double s = rng.range(r * 0.15, r * 0.4);
        set(cr, mix(kMossDark, kMoss, rng.unit()), rng.range(0.6, 0.95));
        cairo_new_path(cr);
        blobPath(cr, rng, x, y, s, s * 0.7, 8, 0.35);
        cairo_fill(cr);
        set(cr, shade(kMoss, 1.3), 0.5);
        for (int k = 0; k < 5; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, x + rng.range(-s, s) * 0.6, y + rng.range(-s, s) * 0.4, rng.range(0.8, 2.0), 0,
                      2 * M_PI);
            cairo_fill(cr);
        }
    }
}

// The caller owns the returned pattern and must destroy it. The box only sets where the gradient
// starts and ends; the last stop climbs back from dark to plain gold, like light caught on a lower
// edge.
cairo_pattern_t* goldPattern(double x, double y, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0.0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(g, 0.35, kGold.r, kGold.g, kGold.b);
    cairo_pattern_add_color_stop_rgb(g, 0.7, kGoldDark.r, kGoldDark.g, kGoldDark.b);
    cairo_pattern_add_color_stop_rgb(g, 1.0, kGold.r, kGold.g, kGold.b);
    return g;
}

void goldDisc(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = goldPattern(cx - r, cy - r, 2 * r, 2 * r);
    cairo_set_source(cr, g);
    // Keeps the circle for the outline, whose 3 pixels are centred on it, so the disc reaches 1.5
    // pixels beyond r.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, kGoldDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void castShadow(cairo_t* cr, const cairo_path_t* path, double dx, double dy, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    // Appended after the translation, so the saved coordinates land shifted by dx and dy. A path
    // still current would be filled along with it.
    cairo_append_path(cr, path);
    set(cr, {0, 0, 0}, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Falls quickly from the core and slowly to the rim: with radius 100 and alpha 0.6, 0.27 is left
// at 40 pixels and nothing at 100, so the circle's edge does not show.
void glow(cairo_t* cr, double cx, double cy, double r, RGB c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.4, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Built in local coordinates with the stalk end at the origin and the tip at len along the x axis,
// then turned by angle in radians. The gradient runs across the leaf and turns with it, so the
// light side is not always the upper one.
void leaf(cairo_t* cr, double x, double y, double angle, double len, RGB c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -len * 0.3, 0, len * 0.3);
    const RGB hi = shade(c, 1.25), lo = shade(c, 0.65);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, shade(c, 0.45), 0.8);
    // The minimum keeps small leaves outlined: a length of 10 would give 0.4 and is raised to 0.8.
    cairo_set_line_width(cr, std::max(0.8, len * 0.04));
    cairo_stroke(cr);
    cairo_move_to(cr, len * 0.05, 0);
    cairo_line_to(cr, len * 0.85, 0);
    set(cr, shade(c, 1.4), 0.5);
    cairo_set_line_width(cr, std::max(0.6, len * 0.03));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void vine(cairo_t* cr, Rng& rng, const std::vector<std::pair<double, double>>& pts, double width,
          double leafStep, double leafLen) {
    if (pts.size() < 2) return;
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    // Inner points act as control points and each curve ends halfway to the next point. The stem
    // therefore touches the first and last points but only passes near the others; with two points
    // it is a straight line.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const double mx = (pts[i].first + pts[i + 1].first) / 2, my = (pts[i].second + pts[i + 1].second) / 2;
        cairo_curve_to(cr, pts[i].first, pts[i].second, pts[i].first, pts[i].second, mx, my);
    }
    cairo_line_to(cr, pts.back().first, pts.back().second);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, hex(0x2E3A14));
    cairo_set_line_width(cr, width + 2);
    // The wider dark stroke goes first and keeps the path, so the narrower one on top leaves a 1
    // pixel edge on each side.
    cairo_stroke_preserve(cr);
    set(cr, hex(0x5C6B26));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Leaves along the polyline.
    double carry = rng.range(0, leafStep);
    bool side = rng.unit() < 0.5;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const double dx = pts[i + 1].first - pts[i].first, dy = pts[i + 1].second - pts[i].second;
        const double segLen = std::hypot(dx, dy);
        const double dir = std::atan2(dy, dx);
        double t = carry;
        // leafStep must be above 0 for this to end. carry is never negative, so a segment of zero
        // length skips the loop and its division.
        while (t < segLen) {
            const double x = pts[i].first + dx * t / segLen, y = pts[i].second + dy * t / segLen;
            // Leaves alternate sides and lean about 40 to 75 degrees away from the stem's
            // direction.
            const double a = dir + (side ? 1 : -1) * rng.range(0.7, 1.3);
            leaf(cr, x, y, a, leafLen * rng.range(0.7, 1.2), mix(kLeafDark, kLeaf, rng.range(0.3, 1.0)));
            side = !side;
            t += leafStep * rng.range(0.7, 1.3);
        }
        // What is left of the step passes to the next segment, so corners do not disturb the
        // spacing: a next leaf due at 70 on a segment 50 long lands 20 into the following one.
        carry = t - segLen;
    }
}

void sparkle(cairo_t* cr, double x, double y, double r, RGB c, double alpha) {
    glow(cr, x, y, r * 0.8, c, alpha * 0.6);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r);
    // With both control points at the centre, each side is pulled inwards, which makes the four
    // thin points.
    cairo_curve_to(cr, x, y, x, y, x + r, y);
    cairo_curve_to(cr, x, y, x, y, x, y + r);
    cairo_curve_to(cr, x, y, x, y, x - r, y);
    cairo_curve_to(cr, x, y, x, y, x, y - r);
    set(cr, mix(c, {1, 1, 1}, 0.6), alpha);
    cairo_fill(cr);
}

// Centres the text across by its logical width but vertically by its ink, so strings with
// different letters at the same cy can have different baselines. Returns the logical width in
// pixels, which leaves out outline and shadow.
double text(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(style.family.c_str());
    // An absolute size is taken as pixels, whatever resolution the font map assumes.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    if (style.bold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, s.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    const double x = cx - logical.width / 2.0 - logical.x;
    // Converts the centre to the layout's top: ink starting at 12 and 40 high, centred on 100,
    // gives y = 68.
    const double y = cy - (ink.y + ink.height / 2.0);
    cairo_save(cr);
    // Round joins stop the thick outline from growing spikes at sharp letter corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + style.shadow * 0.5, y + style.shadow);
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    if (style.outlineWidth > 0) {
        set(cr, style.outline);
        // The stroke is centred on the letter edge and the fill then covers its inner half, so
        // doubling the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    // The gradient spans the ink, not the taller logical box, so the letters get the full range
    // from fill to fillBottom.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + ink.y, 0, y + ink.y + ink.height);
    cairo_pattern_add_color_stop_rgb(g, 0, style.fill.r, style.fill.g, style.fill.b);
    cairo_pattern_add_color_stop_rgb(g, 1, style.fillBottom.r, style.fillBottom.g, style.fillBottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    g_object_unref(layout);
    return logical.width;
}

}  // namespace artgen::paint
