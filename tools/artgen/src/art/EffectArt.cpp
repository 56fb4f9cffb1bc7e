// Light and particles: the chest's light beams and orb, the particle textures (drawn light so the
// emitters' colours tint them), the dust and rock pieces, and the idol room's gold piles.
#include <cmath>
#include <string>

#include "ArtRegistry.h"
#include "Paint.h"

namespace artgen {

using namespace paint;

namespace {

void lightBeams(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0;
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * M_PI / 14, half = i % 2 ? 0.07 : 0.11;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * (i % 2 ? 0.8 : 1.0), a - half, a + half);
        cairo_close_path(cr);
        // The gradient is measured to the full radius for both beam lengths. A long beam fades to
        // nothing, while a short one ends at offset 0.8, where the alpha is still 0.45 * 0.4 =
        // 0.18.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.85, 0.4, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.75, 0.3, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Painted last, over the point where all the wedges meet.
    glow(cr, cx, cy, r * 0.35, {1, 0.95, 0.75}, 0.8);
}

// Here hard is the gradient offset, between 0 and 1, at which alpha has dropped to 0.75; a larger
// value gives a fuller core. Halfway out, 0.25 leaves an alpha of 0.5 and 0.45 leaves about 0.68.
void softDot(cairo_t* cr, int w, int h, double hard) {
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, hard, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    // Paints the whole canvas without a path. Cairo extends a radial gradient with its last stop,
    // which has alpha 0 here, so the corners stay transparent.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void orbYellow(cairo_t* cr, int w, int h) {
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.25, 1, 0.9, 0.45, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.75, 0.2, 0.35);
    // The outer stop keeps a yellow tone at alpha 0, so the rim fades out without shifting towards
    // another colour.
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void spark(cairo_t* cr, int w, int h) {
    const double c = w / 2.0;
    glow(cr, c, h / 2.0, c * 0.7, {1, 1, 1}, 0.6);
    // The first pass draws the long upright cross, the second a shorter, thinner one turned by 45
    // degrees, which together make an eight-pointed star.
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, c, h / 2.0);
        cairo_rotate(cr, k * M_PI / 4);
        const double len = k ? c * 0.6 : c * 0.98, wid = k ? 2.5 : 4;
        cairo_new_path(cr);
        cairo_move_to(cr, -len, 0);
        // Both control points sit at mid-length, so the curve swells to 0.75 of wid there: 3
        // pixels each side for a wid of 4. The width is in pixels and does not grow with the
        // canvas.
        cairo_curve_to(cr, 0, -wid, 0, -wid, len, 0);
        cairo_curve_to(cr, 0, wid, 0, wid, -len, 0);
        // Starts a second lens in the same path. Both lenses run in the same direction, so the
        // default winding rule keeps their crossing filled.
        cairo_move_to(cr, 0, -len);
        cairo_curve_to(cr, wid, 0, wid, 0, 0, len);
        cairo_curve_to(cr, -wid, 0, -wid, 0, 0, -len);
        set(cr, {1, 1, 1});
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void glint(cairo_t* cr, int w, int h) { sparkle(cr, w / 2.0, h / 2.0, w * 0.45, {1, 1, 1}, 1); }

// Builds a cloud from nine soft discs scattered round the middle of the rectangle. Their alpha
// accumulates where they overlap: two centres at 0.55 give 1 - 0.45 * 0.45, about 0.8. The order
// of the random draws shapes the picture, so adding or moving one changes it.
void puff(cairo_t* cr, double ox, double oy, double w, double h, uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
        const double x = ox + w / 2 + rng.range(-w * 0.22, w * 0.22),
                     y = oy + h / 2 + rng.range(-h * 0.22, h * 0.22);
        const double r = rng.range(w * 0.18, w * 0.3);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

// A rock chunk, light grey so the emitter's colour decides its shade.
void rock(cairo_t* cr, double ox, double oy, double w, double h, uint64_t seed) {
    Rng rng(seed);
    cairo_new_path(cr);
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        // Corners are about 0.898 radians apart and each shifts by at most 0.2, so neighbours keep
        // at least 0.498 between them. Their order round the centre holds and the outline cannot
        // cross itself.
        const double a = i * 2 * M_PI / n + rng.range(-0.2, 0.2);
        // At most 0.46 of the size from the middle, so every corner stays inside the given
        // rectangle.
        const double rr = rng.range(0.32, 0.46);
        const double x = ox + w / 2 + std::cos(a) * w * rr, y = oy + h / 2 + std::sin(a) * h * rr;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(ox, oy, ox + w, oy + h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.55, 0.55);
    cairo_set_source(cr, g);
    // Keeps the path, since the outline below strokes the same shape. That stroke then clears it,
    // and the crack starts on an empty path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, ox + w * 0.35, oy + h * 0.3);
    cairo_line_to(cr, ox + w * 0.55, oy + h * 0.55);
    cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.7);
    cairo_stroke(cr);
}

void smallCoin(cairo_t* cr, int w, int h) {
    // The 4 pixel inset leaves room for the rim: a stroke of 3 reaches 1.5 past the radius, so 2.5
    // stay free at the sides.
    const double c = w / 2.0, r = w / 2.0 - 4;
    cairo_new_path(cr);
    cairo_arc(cr, c, h / 2.0, r, 0, 2 * M_PI);
    cairo_pattern_t* g = goldPattern(0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, kGoldDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The inner ring is stroked in the dark gold still set from the rim.
    cairo_arc(cr, c, h / 2.0, r * 0.65, 0, 2 * M_PI);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    sparkle(cr, c - r * 0.4, h / 2.0 - r * 0.4, r * 0.4, {1, 1, 1}, 0.9);
}

// Heaps of coins: many small ellipses piled in a mound, back to front.
void coinHeap(cairo_t* cr, Rng& rng, double cx, double baseY, double halfW, double height) {
    // The coin count follows the area: 110 by 150 gives 412 coins, 70 by 120 gives 210. If it
    // comes to 0, the loop is skipped and the division by n never happens.
    const int n = static_cast<int>(halfW * height / 40);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        // As t grows the possible height shrinks, so early coins can lie near the top and the last
        // ones lie at the base, in front of the others.
        const double y = baseY - height * (1 - t) * rng.range(0.3, 1.0);
        // The mound narrows as a parabola: full halfW at the base, half of it at three quarters of
        // the height, zero at the top. The max guards the root against a slightly negative value
        // from rounding.
        const double spread = halfW * std::sqrt(std::max(0.0, 1 - (baseY - y) / height));
        const double x = cx + rng.range(-spread, spread);
        const double r = rng.range(9, 14);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(-0.6, 0.6));
        cairo_scale(cr, r, r * rng.range(0.35, 0.9));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restoring before the fill and stroke keeps the flattened ellipse in the path but takes
        // the scale off the pen, so the outline is evenly 1.2 wide.
        cairo_restore(cr);
        cairo_pattern_t* g = goldPattern(x - r, y - r, 2 * r, 2 * r);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        set(cr, kGoldDark);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    for (int s = 0; s < 4; ++s)
        sparkle(cr, cx + rng.range(-halfW * 0.6, halfW * 0.6), baseY - rng.range(0, height * 0.8),
                rng.range(6, 12), kGoldLight, 0.9);
    // A goblet or a gem on top now and then.
    cairo_new_path(cr);
    cairo_arc(cr, cx + rng.range(-halfW * 0.3, halfW * 0.3), baseY - height * 0.75, 8, 0, 2 * M_PI);
    set(cr, rng.unit() < 0.5 ? hex(0xD62C2C) : hex(0x2AA8D4));
    cairo_fill(cr);
}

// Piles where the room's shine effect sparkles (y down): pile 1 the bottom corners, pile 2 the
// middle of the side walls, pile 3 the top corners.
void goldPile(cairo_t* cr, int, int, int pile) {
    // Both heaps of a pile draw from this one generator, so they differ from each other, and
    // changing the first heap also changes the second.
    Rng rng(1100 + pile);
    if (pile == 1) {
        // Spans x from 60 - 110 = -50 to 170, so the left part is cut off by the picture's edge.
        coinHeap(cr, rng, 60, 1030, 110, 150);
        coinHeap(cr, rng, 708, 1030, 110, 150);
    } else if (pile == 2) {
        coinHeap(cr, rng, 116, 760, 70, 120);
        coinHeap(cr, rng, 625, 790, 80, 160);
    } else {
        // Below the torches and clear of the top niches (the Monkey's and the Bat's, IdolNiches.h).
        coinHeap(cr, rng, 82, 250, 92, 110);
        coinHeap(cr, rng, 692, 250, 72, 100);
    }
}

}  // namespace

void registerEffectArt(ArtRegistry& r) {
    r.add("LIGHT_BEAMS.png", lightBeams);
    r.add("ORB_YELLOW.png", orbYellow);
    r.add("particle_spark.png", spark);
    r.add("particle_glint.png", glint);
    // Dust and orb are the same dot apart from the hardness.
    r.add("particle_dust.png", [](cairo_t* cr, int w, int h) { softDot(cr, w, h, 0.25); });
    r.add("particle_orb.png", [](cairo_t* cr, int w, int h) { softDot(cr, w, h, 0.45); });
    r.add("particle_coin.png", smallCoin);
    // The game cuts (5, 5, 57, 56) out of these three and of the poof: draw inside that rectangle.
    r.add("Tile_Poof.png", [](cairo_t* cr, int, int) { puff(cr, 5, 5, 57, 56, 1201); });
    r.add("Rocks.png", [](cairo_t* cr, int, int) { puff(cr, 5, 5, 57, 56, 1202); });
    // The two rocks share one routine and one rectangle, and only the seed sets their shapes
    // apart.
    r.add("Rocks_BG.png", [](cairo_t* cr, int, int) { rock(cr, 5, 5, 57, 56, 1203); });
    r.add("Rocks_FG.png", [](cairo_t* cr, int, int) { rock(cr, 5, 5, 57, 56, 1204); });
    // Each function captures p by value, so it keeps its own pile number after the loop variable
    // is gone.
    for (int p = 1; p <= 3; ++p)
        r.add("gold_" + std::to_string(p) + ".png",
              [p](cairo_t* cr, int w, int h) { goldPile(cr, w, h, p); });
}

}  // namespace artgen
