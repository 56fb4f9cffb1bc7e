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
    Rng rng(seed);
    const double r = h * 0.28;
    cairo_new_path(cr);
    roundRect(cr, x + 3, y + 6, w - 6, h - 6, r);
    set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundRect(cr, x, y, w - 4, h - 8, r);
    cairo_pattern_t* g = goldPattern(x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    roundRect(cr, x + 7, y + 7, w - 18, h - 22, r * 0.75);
    stoneFill(cr, rng, x, y, w, h, base);
    bevel(cr, 3, x + 7, y + 7, w - 18, h - 22);
    cairo_new_path(cr);
    roundRect(cr, x + 14, y + 14, w - 32, h - 36, r * 0.6);
    set(cr, shade(base, 0.6), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int s = 0; s < 2; ++s) {
        cairo_new_path(cr);
        cairo_arc(cr, s ? x + w - 28 : x + 24, y + (h - 8) / 2, 6, 0, 2 * M_PI);
        cairo_pattern_t* gp = goldPattern(x, y, w, h);
        cairo_set_source(cr, gp);
        cairo_fill(cr);
        cairo_pattern_destroy(gp);
    }
}

void wordButton(cairo_t* cr, int w, int h, const std::string& word, uint64_t seed, double size) {
    plaque(cr, 2, 2, w - 2, h - 2, seed);
    TextStyle ts;
    ts.size = size;
    ts.outlineWidth = 4;
    text(cr, word, w / 2.0 - 2, (h - 8) / 2.0, ts);
}

void caption(cairo_t* cr, int w, int h, const std::string& word) {
    TextStyle ts;
    ts.size = h * 0.62;
    ts.outlineWidth = 4;
    text(cr, word, w / 2.0, h / 2.0, ts);
}

void relicsGlow(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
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
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    sparkle(cr, 40, h / 2.0 - 30, 16, kGoldLight, 1);
    sparkle(cr, w - 44, h / 2.0 + 26, 14, kGoldLight, 1);
}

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
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
    stoneFill(cr, rng, 0, 0, w, h, stone);
    bevel(cr, 3, cx - r, cy - r, 2 * r, 2 * r);
    cairo_new_path(cr);
}

void iconStroke(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, kInk);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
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
    cairo_move_to(cr, cx - 28, cy - 8);
    cairo_line_to(cr, cx - 28, cy + 34);
    cairo_line_to(cr, cx + 28, cy + 34);
    cairo_line_to(cr, cx + 28, cy - 8);
    cairo_move_to(cr, cx - 8, cy + 34);
    cairo_line_to(cr, cx - 8, cy + 12);
    cairo_line_to(cr, cx + 8, cy + 12);
    cairo_line_to(cr, cx + 8, cy + 34);
    iconStroke(cr);
}

void replayIcon(cairo_t* cr, int w, int h) {
    roundButton(cr, w, h, 1002, hex(0x8E7458));
    const double cx = w / 2.0, cy = h / 2.0 - 2;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 34, -0.3 * M_PI, 1.4 * M_PI);
    iconStroke(cr);
    // Arrow head at the open end.
    const double a = -0.3 * M_PI;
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
    cairo_fill(cr);
}

void pauseIcon(cairo_t* cr, int w, int h) {
    roundButton(cr, w, h, 1006, hex(0x8E7458));
    const double cx = w / 2.0, cy = h / 2.0 - 2;
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 28, cy - 32, 18, 64);
    cairo_rectangle(cr, cx + 10, cy - 32, 18, 64);
    iconStroke(cr);
}

void resumeIcon(cairo_t* cr, int w, int h) {
    roundButton(cr, w, h, 1007, hex(0x8E7458));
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
    roundRect(cr, 4, 8, w - 8, h - 8, 26);
    set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundRect(cr, 0, 0, w - 4, h - 8, 26);
    stoneFill(cr, rng, 0, 0, w, h, hex(0x8E7458));
    bevel(cr, 4, 0, 0, w, h);
    cairo_new_path(cr);
    roundRect(cr, 20, 18, w - 44, h - 44, 16);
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
    for (double x = left; x < right; x += 30) cairo_line_to(cr, x, 10 + rng.range(-4, 4));
    cairo_line_to(cr, right, 16);
    cairo_line_to(cr, right - 4, h - 12);
    for (double x = right - 4; x > left + 4; x -= 30) cairo_line_to(cr, x, h - 14 + rng.range(-4, 4));
    cairo_close_path(cr);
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
    roundRect(cr, 12, 14, w - 24, h - 28, (h - 28) / 2.0);
    cairo_pattern_t* groove = cairo_pattern_create_linear(0, 14, 0, h - 14);
    cairo_pattern_add_color_stop_rgb(groove, 0, 0.08, 0.04, 0.02);
    cairo_pattern_add_color_stop_rgb(groove, 1, 0.3, 0.2, 0.12);
    cairo_set_source(cr, groove);
    cairo_fill(cr);
    cairo_pattern_destroy(groove);
    for (int t = 1; t < 10; ++t) {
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
    r.add("focus_corner.png", focusCorner);
    r.add("moreButton.png", moreIcon);
    r.add("Comfort.png", [](cairo_t* cr, int w, int h) { caption(cr, w, h, "Comfort"); });
    // A word button without its word: the game writes a setting and its value on it.
    r.add("option_plaque.png", [](cairo_t* cr, int w, int h) { plaque(cr, 2, 2, w - 2, h - 2, 1015); });
}

}  // namespace artgen
