// Buttons, captions, panels and counters: carved stone plaques with gold lettering in the display
// font, so every screen speaks the same material as the temple.
#include <algorithm>
#include <cmath>
#include <string>

#include "ArtRegistry.h"
#include "Paint.h"
#include "art/NotepadLayout.h"

namespace artgen {

using namespace paint;

namespace {

// A stone plaque filling the box with a gold rim; `seed` varies the stone.
void plaque(cairo_t* cr, double x, double y, double w, double h, uint64_t seed, RGB base = hex(0x9C8264)) {
    // The seed goes straight into the generator that stoneFill takes below, so each caller passes
    // its own number to get its own stone.
    Rng rng(seed);
    // The corner radius follows the height and shrinks for each inner outline, so the nested
    // corners stay roughly parallel: a box 100 high gets 28, then 21 for the stone and 16.8 for
    // the carved line.
    const double r = h * 0.28;
    cairo_new_path(cr);
    // The shadow goes down first and runs to the bottom of the box, while the gold body ends 8
    // above it, so a dark strip stays visible along the lower edge.
    roundRect(cr, x + 3, y + 6, w - 6, h - 6, r);
    set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The gold is filled as a whole body and the stone laid over it; the rim is simply what stays
    // uncovered. The stone starts 7 in from the left and top and ends at w - 11 and h - 15,
    // against w - 4 and h - 8 for the gold, which leaves 7 on every side.
    roundRect(cr, x, y, w - 4, h - 8, r);
    cairo_pattern_t* g = goldPattern(x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // Cairo's context holds its own reference to the source, so this gives up only ours. Without
    // it each plaque would leak a pattern.
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    roundRect(cr, x + 7, y + 7, w - 18, h - 22, r * 0.75);
    stoneFill(cr, rng, x, y, w, h, base);
    bevel(cr, 3, x + 7, y + 7, w - 18, h - 22);
    cairo_new_path(cr);
    // This line keeps another 7 inside the stone on all four sides. Change the stone's box and
    // these numbers have to move with it.
    roundRect(cr, x + 14, y + 14, w - 32, h - 36, r * 0.6);
    set(cr, shade(base, 0.6), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int s = 0; s < 2; ++s) {
        cairo_new_path(cr);
        // The right stud uses 28 and the left 24 because the gold body is 4 narrower than the box:
        // both end up 24 from the body's edge. The height is the middle of the body, not of the
        // box.
        cairo_arc(cr, s ? x + w - 28 : x + 24, y + (h - 8) / 2, 6, 0, 2 * M_PI);
        cairo_pattern_t* gp = goldPattern(x, y, w, h);
        cairo_set_source(cr, gp);
        cairo_fill(cr);
        cairo_pattern_destroy(gp);
    }
}

// The size comes from the caller and not from the word's length, so a long word has to be
// registered with a smaller one: "Reset Tutorials" gets 46 where "Start" gets 80.
void wordButton(cairo_t* cr, int w, int h, const std::string& word, uint64_t seed, double size) {
    plaque(cr, 2, 2, w - 2, h - 2, seed);
    TextStyle ts;
    ts.size = size;
    ts.outlineWidth = 4;
    // The text point lies left of and above the picture's centre because the plaque leaves room
    // for its shadow at the right and bottom. In a 300 x 100 picture the body's middle is (149,
    // 47) and the word goes to (148, 46).
    text(cr, word, w / 2.0 - 2, (h - 8) / 2.0, ts);
}

void caption(cairo_t* cr, int w, int h, const std::string& word) {
    TextStyle ts;
    // The size follows the height alone, 62 for a picture 100 high; the width must be enough for
    // the word.
    ts.size = h * 0.62;
    ts.outlineWidth = 4;
    text(cr, word, w / 2.0, h / 2.0, ts);
}

void relicsGlow(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    // Scaling to half the width and height makes the unit circle touch all four picture edges, so
    // the round gradient turns into an ellipse. The restore below is needed because the later
    // shapes are given in pixels.
    cairo_scale(cr, w / 2.0, h / 2.0);
    // Inside radius 0.55 the first colour holds at full strength; from there it fades to nothing
    // at radius 1, so the picture's edge shows no seam.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0.55, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.35, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.2, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // Clear the middle so only the halo around the Relics button shows.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_new_path(cr);
    roundRect(cr, (w - 500) / 2.0, (h - 130) / 2.0, 500, 130, 36);
    set(cr, {0, 0, 0}, 0.85);
    // Under DEST_OUT only the source's alpha counts, not its black. Erasing 0.85 leaves 15 per
    // cent of the glow, so 0.9 drops to about 0.135 instead of a hard hole.
    cairo_fill(cr);
    // The operator was changed after the restore, so it must be put back by hand; otherwise the
    // sparkles would cut holes instead of adding light.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    sparkle(cr, 40, h / 2.0 - 30, 16, kGoldLight, 1);
    sparkle(cr, w - 44, h / 2.0 + 26, 14, kGoldLight, 1);
}

// Draws the shadow, gold disc and stone face that the icons are then drawn on. The radius comes
// from the width only, so the picture should be about square. At 140 x 140 the gold disc has
// radius 66 around (70, 67), reaching from y 1 to 133, and the shadow ends at 139, just inside the
// picture.
void roundButton(cairo_t* cr, int w, int h, uint64_t seed, RGB stone) {
    Rng rng(seed);
    const double cx = w / 2.0, cy = h / 2.0 - 3, r = w / 2.0 - 8;
    cairo_new_path(cr);
    cairo_arc(cr, cx + 2, cy + 6, r + 4, 0, 2 * M_PI);
    set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r + 4, 0, 2 * M_PI);
    cairo_pattern_t* g = goldPattern(0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    // The gold disc has radius r + 4 and the stone r - 4, so a ring 8 wide stays visible.
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
    stoneFill(cr, rng, 0, 0, w, h, stone);
    bevel(cr, 3, cx - r, cy - r, 2 * r, 2 * r);
    // Whatever path the bevel left is dropped, so an icon starts from an empty one.
    cairo_new_path(cr);
}

// Expects the icon's lines as the current path and uses them up. The line width, cap and join stay
// changed afterwards.
void iconStroke(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, kInk);
    cairo_set_line_width(cr, 12);
    // The path is kept for a second, narrower stroke: gold 6 wide over ink 12 wide leaves 3 of ink
    // on either side.
    cairo_stroke_preserve(cr);
    // This gradient box is fixed and does not follow the picture size; its middle is (90, 90), the
    // centre of a 180 x 180 picture.
    cairo_pattern_t* g = goldPattern(40, 40, 100, 100);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

void homeIcon(cairo_t* cr, int w, int h) {
    roundButton(cr, w, h, 1001, hex(0x8E7458));
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 40, cy);
    cairo_line_to(cr, cx, cy - 38);
    cairo_line_to(cr, cx + 40, cy);
    // At 28 left of centre the roof line has reached cy - 11.4, so a wall starting at cy - 8 meets
    // it within the stroke's width.
    cairo_move_to(cr, cx - 28, cy - 8);
    cairo_line_to(cr, cx - 28, cy + 34);
    cairo_line_to(cr, cx + 28, cy + 34);
    cairo_line_to(cr, cx + 28, cy - 8);
    cairo_move_to(cr, cx - 8, cy + 34);
    cairo_line_to(cr, cx - 8, cy + 12);
    cairo_line_to(cr, cx + 8, cy + 12);
    cairo_line_to(cr, cx + 8, cy + 34);
    // Roof, walls and door are stroked as one path. Stroked one by one, the ink of a later part
    // would cut across the gold of an earlier one.
    iconStroke(cr);
}

void replayIcon(cairo_t* cr, int w, int h) {
    roundButton(cr, w, h, 1002, hex(0x8E7458));
    const double cx = w / 2.0, cy = h / 2.0 - 2;
    cairo_new_path(cr);
    // Cairo sweeps towards growing angles, here from -54 to 252 degrees, and y points down, so the
    // 54 degree gap lies at the top.
    cairo_arc(cr, cx, cy, 34, -0.3 * M_PI, 1.4 * M_PI);
    iconStroke(cr);
    // Arrow head at the open end.
    const double a = -0.3 * M_PI;
    // This is the arc's first point, about 20 right of and 27.5 above the centre. The angle and
    // the 34 must match the arc, or the head comes loose from it.
    const double ax = cx + std::cos(a) * 34, ay = cy + std::sin(a) * 34;
    cairo_new_path(cr);
    cairo_move_to(cr, ax + 18, ay - 6);
    cairo_line_to(cr, ax - 6, ay - 20);
    cairo_line_to(cr, ax - 2, ay + 10);
    cairo_close_path(cr);
    set(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    set(cr, kGold);
    // The fill comes after the ink stroke and covers its inner half, which leaves an outline 3
    // wide.
    cairo_fill(cr);
}

void pauseIcon(cairo_t* cr, int w, int h) {
    roundButton(cr, w, h, 1006, hex(0x8E7458));
    const double cx = w / 2.0, cy = h / 2.0 - 2;
    cairo_new_path(cr);
    // Only the outlines are stroked. The ink reaches 6 inwards from each side of an 18 wide bar,
    // so a strip of stone 6 wide shows down its middle.
    cairo_rectangle(cr, cx - 28, cy - 32, 18, 64);
    cairo_rectangle(cr, cx + 10, cy - 32, 18, 64);
    iconStroke(cr);
}

void resumeIcon(cairo_t* cr, int w, int h) {
    roundButton(cr, w, h, 1007, hex(0x8E7458));
    // The shift of 6 balances the triangle. Its corners are at -26, -26 and +34 from cx, an
    // average of -6, so its centre of gravity falls exactly on w / 2.
    const double cx = w / 2.0 + 6, cy = h / 2.0 - 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 26, cy - 36);
    cairo_line_to(cr, cx + 34, cy);
    cairo_line_to(cr, cx - 26, cy + 36);
    cairo_close_path(cr);
    iconStroke(cr);
}

void arrow(cairo_t* cr, int w, int h) {
    plaque(cr, 2, 2, w - 2, h - 2, 1003);
    const double cy = (h - 8) / 2.0;
    cairo_new_path(cr);
    // The arrow points left, with its tip at 46 and its tail at 150. These x values are fixed and
    // only the height follows the picture, so a change of width leaves the arrow off centre.
    cairo_move_to(cr, 46, cy);
    cairo_line_to(cr, 96, cy - 34);
    cairo_line_to(cr, 96, cy - 14);
    cairo_line_to(cr, 150, cy - 14);
    cairo_line_to(cr, 150, cy + 14);
    cairo_line_to(cr, 96, cy + 14);
    cairo_line_to(cr, 96, cy + 34);
    cairo_close_path(cr);
    set(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = goldPattern(46, cy - 34, 104, 68);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void noButton(cairo_t* cr, int w, int h, bool down) {
    roundButton(cr, w, h, down ? 1005 : 1004, down ? hex(0x8A3A2A) : hex(0xB04A34));
    // When pressed, the cross moves 1 right and 3 down while the gold ring stays put, which makes
    // the face seem to sink.
    const double cx = w / 2.0 + (down ? 1 : 0), cy = h / 2.0 - 3 + (down ? 3 : 0);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 20, cy - 20);
    cairo_line_to(cr, cx + 20, cy + 20);
    cairo_move_to(cr, cx + 20, cy - 20);
    cairo_line_to(cr, cx - 20, cy + 20);
    set(cr, kInk);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    set(cr, down ? hex(0xD8C8B0) : hex(0xFFF4DC));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    if (down) {
        cairo_new_path(cr);
        // The veil comes last so that it darkens the cross too. Its radius w / 2 - 12 and its
        // centre equal those of roundButton's stone face, so the gold ring keeps its brightness.
        cairo_arc(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 12, 0, 2 * M_PI);
        set(cr, {0, 0, 0}, 0.25);
        cairo_fill(cr);
    }
}

// The panel every message sits on: a carved stone frame around a dark basalt face, so the
// game's white and yellow lettering and the tutorials' stone tiles stand out on it.
void dialogWindow(cairo_t* cr, int w, int h) {
    Rng rng(1006);
    cairo_new_path(cr);
    // The shadow and the frame share the right edge at w - 4, so the shadow shows only as the 8
    // rows below the frame.
    roundRect(cr, 4, 8, w - 8, h - 8, 26);
    set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundRect(cr, 0, 0, w - 4, h - 8, 26);
    stoneFill(cr, rng, 0, 0, w, h, hex(0x8E7458));
    bevel(cr, 4, 0, 0, w, h);
    cairo_new_path(cr);
    // The face leaves a stone border 20 wide at the sides and 18 at top and bottom, measured from
    // the frame, which itself ends at w - 4 and h - 8.
    roundRect(cr, 20, 18, w - 44, h - 44, 16);
    // The bright circle sits above the middle, at 40 per cent of the height, so the face looks lit
    // from above. The dark circle reaches past the sides, which therefore do not go fully dark at
    // mid height.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h * 0.4, 30, w / 2.0, h / 2.0, w * 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.25, 0.19, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.11, 0.08, 0.07);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_pattern_t* rim = goldPattern(20, 18, w - 44, h - 44);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    // Faint carved border pattern inside the rim.
    cairo_new_path(cr);
    roundRect(cr, 34, 32, w - 72, h - 72, 10);
    set(cr, kGold, 0.18);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int c = 0; c < 4; ++c) {
        // The low bit of c picks the side and the high bit the row: 0 is top left, 1 top right, 2
        // bottom left, 3 bottom right. Each stud is 36 from the frame's edges, hence w - 40 and h
        // - 44.
        const double x = c % 2 ? w - 40.0 : 36.0, y = c / 2 ? h - 44.0 : 36.0;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
        cairo_pattern_t* g = goldPattern(x - 9, y - 9, 18, 18);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    moss(cr, rng, 30, h - 20, 30, 8);
    moss(cr, rng, w - 40, 14, 24, 6);
}

void coinIcon(cairo_t* cr, double cx, double cy, double r) {
    goldDisc(cr, cx, cy, r);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * M_PI);
    // No colour is set here, so the ring is stroked with whatever source is current after
    // goldDisc.
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    sparkle(cr, cx - r * 0.4, cy - r * 0.4, r * 0.45, {1, 1, 1}, 0.9);
}

// A parchment note pinned to the wall; the number is a label the game puts at (250, 140), the
// coin icon left of it (NotepadLayout.h). The paper stops short of the frame's inner side (right
// for the gold note, left for the board note): on a phone-shaped screen the two notes stand
// beside the chest, and in the idol room the gold note hangs just left of the Monkey's niche.
void notepad(cairo_t* cr, int w, int h, bool coin) {
    Rng rng(coin ? 1007 : 1008);
    const double left = coin ? 8 : kNoteInnerInset, right = coin ? w - kNoteInnerInset : w - 8;
    cairo_new_path(cr);
    cairo_move_to(cr, left, 14);
    // The top edge wavers up to 4 around y 10 in steps of 30, so the paper looks torn. The outline
    // runs clockwise, and the bottom loop must go right to left or the edges would cross.
    for (double x = left; x < right; x += 30) cairo_line_to(cr, x, 10 + rng.range(-4, 4));
    cairo_line_to(cr, right, 16);
    cairo_line_to(cr, right - 4, h - 12);
    for (double x = right - 4; x > left + 4; x -= 30) cairo_line_to(cr, x, h - 14 + rng.range(-4, 4));
    // Closing draws the left side, from the last bottom point, at most 34 right of the left edge,
    // back up to the start.
    cairo_close_path(cr);
    // The outline is random, so running the loops again would give another shape. The copy lets
    // shadow and paper share one, and it has to be freed with cairo_path_destroy.
    cairo_path_t* p = cairo_copy_path(cr);
    castShadow(cr, p, 4, 6, 0.4);
    cairo_new_path(cr);
    cairo_append_path(cr, p);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.92, 0.76);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.84, 0.72, 0.5);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, hex(0x8A6A40));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_path_destroy(p);
    // A pin and a few ruled lines.
    cairo_new_path(cr);
    cairo_arc(cr, (left + right) / 2, 26, 9, 0, 2 * M_PI);
    set(cr, hex(0xB03A2E));
    cairo_fill(cr);
    for (int l = 0; l < 3; ++l) {
        // The three lines land at y 154, 166 and 178.
        cairo_move_to(cr, left + 32, 190 + l * 12.0 - 36);
        cairo_line_to(cr, right - 32, 190 + l * 12.0 - 36);
    }
    set(cr, hex(0x8A6A40), 0.18);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (coin) {
        coinIcon(cr, kNoteCoinX, kNoteCoinY, kNoteCoinRadius);
    } else {
        // A little temple flag: the board counter.
        cairo_new_path(cr);
        cairo_move_to(cr, 320, 186);
        cairo_line_to(cr, 320, 92);
        set(cr, hex(0x5A3A1E));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // The cloth starts at 323, the right edge of a pole 6 wide centred on 320. Its lower curve
        // is the upper one moved down by 42, so the cloth keeps one height along the wave.
        cairo_move_to(cr, 323, 94);
        cairo_curve_to(cr, 350, 84, 360, 110, 388, 100);
        cairo_line_to(cr, 388, 142);
        cairo_curve_to(cr, 360, 152, 350, 126, 323, 136);
        cairo_close_path(cr);
        set(cr, hex(0xC0392B));
        cairo_fill(cr);
    }
}

// The game moves the knob 210 points either side of the bar's centre and shows the bar at 0.75,
// so the groove spans (w - 24) * 0.75 = 432 points: the knob never leaves it.
void sliderBar(cairo_t* cr, int w, int h) {
    cairo_new_path(cr);
    roundRect(cr, 2, 4, w - 4, h - 8, (h - 8) / 2.0);
    cairo_pattern_t* g = goldPattern(0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    // The inset of 12 is what the knob's travel depends on. The bar is 600 wide, so an inset of 22
    // would leave (600 - 44) * 0.75 = 417 points, less than the 420 the knob covers. The height
    // must be above 28 or no groove is left.
    roundRect(cr, 12, 14, w - 24, h - 28, (h - 28) / 2.0);
    cairo_pattern_t* groove = cairo_pattern_create_linear(0, 14, 0, h - 14);
    cairo_pattern_add_color_stop_rgb(groove, 0, 0.08, 0.04, 0.02);
    cairo_pattern_add_color_stop_rgb(groove, 1, 0.3, 0.2, 0.12);
    cairo_set_source(cr, groove);
    cairo_fill(cr);
    cairo_pattern_destroy(groove);
    for (int t = 1; t < 10; ++t) {
        // Nine marks split the groove into tenths; at 600 wide they run from 69.6 to 530.4 with
        // the fifth on the centre. They stand at y 8 to 12, on the gold above the groove, and the
        // two ends get none.
        const double x = 12 + (w - 24) * t / 10.0;
        cairo_move_to(cr, x, 8);
        cairo_line_to(cr, x, 12);
    }
    set(cr, kGoldDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void sliderKnob(cairo_t* cr, int w, int h) {
    // Drawn lying down; the game turns it upright over the bar.
    cairo_new_path(cr);
    // A long hexagon with its points at left and right. The slanted ends take 22 each whatever the
    // size, so the width must exceed 44.
    cairo_move_to(cr, 4, h / 2.0);
    cairo_line_to(cr, 22, 4);
    cairo_line_to(cr, w - 22, 4);
    cairo_line_to(cr, w - 4, h / 2.0);
    cairo_line_to(cr, w - 22, h - 4);
    cairo_line_to(cr, 22, h - 4);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.6, 0.95, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.15, 0.65, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.3, 0.3);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_pattern_t* rim = goldPattern(0, 0, w, h);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    sparkle(cr, 30, 18, 10, {1, 1, 1}, 0.9);
}

// The turn cue under the chest: a small plaque with room at the right for the word the game
// writes on it ("Watch" / "Your turn", TurnCue in the game). Watching, it is dark stone with a
// dull rim and a carved eye; the player's turn lights it: a warm face, a bright rim and a finger
// tapping, so the two read apart at a glance and without the word.
void turnCue(cairo_t* cr, int w, int h, bool playersTurn) {
    const double r = (h - 10) / 2.0;
    cairo_new_path(cr);
    roundRect(cr, 4, 7, w - 8, h - 10, r);
    set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundRect(cr, 2, 2, w - 8, h - 10, r);
    if (playersTurn) {
        cairo_pattern_t* g = goldPattern(2, 2, w - 8, h - 10);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        set(cr, kGoldDark);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    roundRect(cr, 7, 7, w - 18, h - 20, r - 5);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 7, 0, h - 13);
    if (playersTurn) {
        cairo_pattern_add_color_stop_rgb(face, 0, 0.42, 0.28, 0.12);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.24, 0.15, 0.07);
    } else {
        cairo_pattern_add_color_stop_rgb(face, 0, 0.2, 0.16, 0.13);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.1, 0.08, 0.07);
    }
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    if (playersTurn) glow(cr, w * 0.55, h / 2.0 - 3, w * 0.42, kGold, 0.35);

    const double ix = h / 2.0 + 6, iy = h / 2.0 - 4;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (!playersTurn) {
        // An eye: almond, iris, pupil.
        cairo_new_path(cr);
        cairo_move_to(cr, ix - 20, iy);
        cairo_curve_to(cr, ix - 8, iy - 14, ix + 8, iy - 14, ix + 20, iy);
        cairo_curve_to(cr, ix + 8, iy + 14, ix - 8, iy + 14, ix - 20, iy);
        cairo_close_path(cr);
        set(cr, kStoneLight, 0.9);
        cairo_fill_preserve(cr);
        set(cr, kGold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, ix, iy, 7.5, 0, 2 * M_PI);
        set(cr, kGoldDark);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, ix, iy, 3.5, 0, 2 * M_PI);
        set(cr, kInk);
        cairo_fill(cr);
    } else {
        // A finger coming down on a stone, with the rings of the tap.
        for (int ring = 0; ring < 2; ++ring) {
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, ix, iy + 11);
            cairo_scale(cr, 1.0, 0.42);
            cairo_arc(cr, 0, 0, 10 + 8 * ring, 0, 2 * M_PI);
            cairo_restore(cr);
            set(cr, kGoldLight, 0.9 - 0.35 * ring);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, ix - 4, iy + 9);
        cairo_line_to(cr, ix - 4, iy - 14);
        cairo_arc(cr, ix, iy - 14, 4, M_PI, 0);
        cairo_line_to(cr, ix + 4, iy - 3);
        cairo_curve_to(cr, ix + 14, iy - 6, ix + 16, iy, ix + 13, iy + 9);
        cairo_close_path(cr);
        set(cr, kInk);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        set(cr, kGoldLight);
        cairo_fill(cr);
    }
}

// One of the strikes left beside the counters: a little hexagonal stone like the board's, in a
// gold rim, with a lit amber core, a life still held. Cracked, the same stone is broken through
// and darkened, its core gone out and a chip knocked off. The guard is the Elephant's extra
// strike: the stone with a gold elephant's head for its core, the mark that holds when the
// Elephant takes a blow (the game dims it then, as a spent idol).
enum class StrikeMarkLook { Whole, Cracked, Guard };

void elephantHead(cairo_t* cr, double hx, double hy, double s) {
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, hx + side * 8 * s, hy - 1 * s);
        cairo_scale(cr, 1.0, 1.25);
        cairo_arc(cr, 0, 0, 7.5 * s, 0, 2 * M_PI);
        cairo_restore(cr);
        set(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke_preserve(cr);
        set(cr, kGoldDark);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, hx, hy - 3 * s, 7.5 * s, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = goldPattern(hx - 8 * s, hy - 11 * s, 16 * s, 16 * s);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    cairo_move_to(cr, hx, hy + 2 * s);
    cairo_curve_to(cr, hx, hy + 10 * s, hx + 1 * s, hy + 14 * s, hx + 6 * s, hy + 13 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, kInk);
    cairo_set_line_width(cr, 6.5 * s);
    cairo_stroke_preserve(cr);
    set(cr, kGold);
    cairo_set_line_width(cr, 4 * s);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, hx + side * 3.5 * s, hy - 4 * s, 1.4 * s, 0, 2 * M_PI);
        set(cr, kInk);
        cairo_fill(cr);
    }
}

void strikeMark(cairo_t* cr, int w, int h, StrikeMarkLook look) {
    Rng rng(look == StrikeMarkLook::Cracked ? 1021 : 1020);
    const double cx = w / 2.0, cy = h / 2.0 - 2, rx = w / 2.0 - 4, ry = rx * 0.866;
    cairo_new_path(cr);
    hexPath(cr, cx + 2, cy + 4, rx, ry);
    set(cr, {0, 0, 0}, 0.5);
    cairo_fill(cr);
    cairo_new_path(cr);
    hexPath(cr, cx, cy, rx, ry);
    if (look == StrikeMarkLook::Cracked) {
        set(cr, kGoldDark);
    } else {
        cairo_pattern_t* rim = goldPattern(cx - rx, cy - ry, 2 * rx, 2 * ry);
        cairo_set_source(cr, rim);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(rim);
        set(cr, kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_new_path(cr);
    hexPath(cr, cx, cy, rx - 5, ry - 4.5);
    const RGB stone = look == StrikeMarkLook::Cracked ? shade(kStone, 0.45) : shade(kStone, 0.8);
    stoneFill(cr, rng, cx - rx, cy - ry, 2 * rx, 2 * ry, stone);
    bevel(cr, 2, cx - rx, cy - ry, 2 * rx, 2 * ry);
    cairo_new_path(cr);
    const double core = rx * 0.42;
    if (look == StrikeMarkLook::Whole) {
        glow(cr, cx, cy, core * 2.1, kGold, 0.7);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, core, 0, 2 * M_PI);
        cairo_pattern_t* lit = cairo_pattern_create_radial(cx - core * 0.3, cy - core * 0.3, 0, cx, cy, core);
        cairo_pattern_add_color_stop_rgb(lit, 0, 1, 0.97, 0.8);
        cairo_pattern_add_color_stop_rgb(lit, 0.6, 0.98, 0.72, 0.25);
        cairo_pattern_add_color_stop_rgb(lit, 1, 0.75, 0.38, 0.08);
        cairo_set_source(cr, lit);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(lit);
        set(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (look == StrikeMarkLook::Cracked) {
        // The core's socket, dark, and the stone broken through from rim to rim.
        cairo_arc(cr, cx, cy, core, 0, 2 * M_PI);
        set(cr, kInk, 0.8);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - rx * 0.55, cy - ry * 0.85);
        cairo_line_to(cr, cx - rx * 0.12, cy - ry * 0.25);
        cairo_line_to(cr, cx - rx * 0.32, cy + ry * 0.2);
        cairo_line_to(cr, cx + rx * 0.12, cy + ry * 0.9);
        cairo_move_to(cr, cx - rx * 0.12, cy - ry * 0.25);
        cairo_line_to(cr, cx + rx * 0.55, cy - ry * 0.05);
        cairo_line_to(cr, cx + rx * 0.85, cy + ry * 0.35);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        set(cr, kInk);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        // A chip gone from the top right, down to the rim.
        cairo_new_path(cr);
        cairo_move_to(cr, cx + rx * 0.2, cy - ry - 1);
        cairo_line_to(cr, cx + rx * 0.52, cy - ry - 1);
        cairo_line_to(cr, cx + rx * 0.85, cy - ry * 0.4);
        cairo_line_to(cr, cx + rx * 0.42, cy - ry * 0.48);
        cairo_close_path(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        elephantHead(cr, cx, cy, rx / 22.0);
    }
}

// The options' "more below" button: a round stone button with a gold chevron pointing down (the
// game turns it over once the screen has scrolled down).
void moreIcon(cairo_t* cr, int w, int h) {
    roundButton(cr, w, h, 1016, hex(0x8E7458));
    const double cx = w / 2.0, cy = h / 2.0 + 6;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 34, cy - 20);
    cairo_line_to(cr, cx, cy + 14);
    cairo_line_to(cr, cx + 34, cy - 20);
    iconStroke(cr);
}

// One corner of the keys' focus frame: a gold bracket whose corner lies 10 pixels inside the
// picture's top-left corner (FocusRing::kArtInset). The game turns four of them about the focused button.
void focusCorner(cairo_t* cr, int w, int h) {
    const double inset = 10, arm = std::min(w, h) - 18.0;
    cairo_new_path(cr);
    cairo_move_to(cr, inset + arm, inset);
    cairo_line_to(cr, inset, inset);
    cairo_line_to(cr, inset, inset + arm);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, kInk, 0.9);
    cairo_set_line_width(cr, 15);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = goldPattern(0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 8.5);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, kGoldLight, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    sparkle(cr, inset + 1, inset + 1, 11, kGoldLight, 1.0);
}

}  // namespace

void registerUiArt(ArtRegistry& r) {
    r.add("Start.png", [](cairo_t* cr, int w, int h) { wordButton(cr, w, h, "Start", 1010, 80); });
    r.add("Relics.png", [](cairo_t* cr, int w, int h) { wordButton(cr, w, h, "Relics", 1011, 80); });
    r.add("Options.png", [](cairo_t* cr, int w, int h) { wordButton(cr, w, h, "Options", 1012, 80); });
    r.add("Relics_glow.png", relicsGlow);
    r.add("credits.png", [](cairo_t* cr, int w, int h) { wordButton(cr, w, h, "Credits", 1013, 64); });
    r.add("reset_tut.png",
          [](cairo_t* cr, int w, int h) { wordButton(cr, w, h, "Reset Tutorials", 1014, 46); });
    r.add("Arrow.png", arrow);
    r.add("Music.png", [](cairo_t* cr, int w, int h) { caption(cr, w, h, "Music"); });
    r.add("SFX.png", [](cairo_t* cr, int w, int h) { caption(cr, w, h, "Sound FX"); });
    r.add("No_Up.png", [](cairo_t* cr, int w, int h) { noButton(cr, w, h, false); });
    r.add("No_Down.png", [](cairo_t* cr, int w, int h) { noButton(cr, w, h, true); });
    r.add("dialogWindow.png", dialogWindow);
    r.add("Notepad_coin.png", [](cairo_t* cr, int w, int h) { notepad(cr, w, h, true); });
    r.add("Notepad_stage.png", [](cairo_t* cr, int w, int h) { notepad(cr, w, h, false); });
    r.add("home.png", homeIcon);
    r.add("homeButton.png", homeIcon);
    r.add("replayButton.png", replayIcon);
    r.add("pauseButton.png", pauseIcon);
    r.add("resumeButton.png", resumeIcon);
    r.add("Slider bar_528.png", sliderBar);
    r.add("Slider_528.png", sliderKnob);
    r.add("turnCue_watch.png", [](cairo_t* cr, int w, int h) { turnCue(cr, w, h, false); });
    r.add("turnCue_turn.png", [](cairo_t* cr, int w, int h) { turnCue(cr, w, h, true); });
    r.add("strikeMark.png", [](cairo_t* cr, int w, int h) { strikeMark(cr, w, h, StrikeMarkLook::Whole); });
    r.add("strikeMark_cracked.png",
          [](cairo_t* cr, int w, int h) { strikeMark(cr, w, h, StrikeMarkLook::Cracked); });
    r.add("strikeMark_guard.png",
          [](cairo_t* cr, int w, int h) { strikeMark(cr, w, h, StrikeMarkLook::Guard); });
    r.add("focus_corner.png", focusCorner);
    r.add("moreButton.png", moreIcon);
    r.add("Comfort.png", [](cairo_t* cr, int w, int h) { caption(cr, w, h, "Comfort"); });
    // A word button without its word: the game writes a setting and its value on it.
    r.add("option_plaque.png", [](cairo_t* cr, int w, int h) { plaque(cr, 2, 2, w - 2, h - 2, 1015); });
}

}  // namespace artgen
