// The game scene's set: the pit under the board, the ledges at its two ends (five shapes each),
// the vines up both sides, the treasure chest and the pedestals.
#include <cmath>
#include <string>

#include "ArtRegistry.h"
#include "Paint.h"

namespace artgen {

using namespace paint;

namespace {

// Rows of carved blocks filling the box, each block its own stone.
void blockWall(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double bw, double bh,
               RGB base) {
    for (double row = y, r = 0; row < y + h; row += bh, ++r) {
        const double shift = (static_cast<int>(r) % 2) * bw / 2;
        for (double col = x - shift; col < x + w; col += bw) {
            const RGB c = shade(base, rng.range(0.85, 1.1));
            cairo_new_path(cr);
            roundRect(cr, col + 1.5, row + 1.5, bw - 3, bh - 3, 3);
            set(cr, shade(c, 0.45));
            cairo_fill_preserve(cr);
            cairo_new_path(cr);
            roundRect(cr, col + 2.5, row + 2, bw - 5, bh - 5, 3);
            stoneFill(cr, rng, col, row, bw, bh, c);
            bevel(cr, 2, col, row, bw, bh);
            cairo_new_path(cr);
        }
    }
}

void pit(cairo_t* cr, int w, int h) {
    Rng rng(400);
    // Depth: warm at the rim, black at the bottom of the shaft.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 60, w / 2.0, h / 2.0, w * 0.75);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.03, 0.02, 0.02);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.13, 0.08, 0.05);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.2, 0.12);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Far walls: faint blocks fading into the dark.
    cairo_save(cr);
    cairo_push_group(cr);
    blockWall(cr, rng, 0, 0, w, h, 96, 48, hex(0x5A4632));
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* mask = cairo_pattern_create_radial(w / 2.0, h / 2.0, 120, w / 2.0, h / 2.0, w * 0.7);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0.55);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
    // Side walls where the board does not reach: near, lit blocks with moss.
    for (int side = 0; side < 2; ++side) {
        const double x = side ? w - 34 : 0;
        blockWall(cr, rng, x, 0, 34, h, 34, 56, hex(0x8C7358));
        cairo_pattern_t* s = cairo_pattern_create_linear(side ? w - 34 : 34, 0, side ? w - 70 : 70, 0);
        cairo_pattern_add_color_stop_rgba(s, 0, 0, 0, 0, 0.6);
        cairo_pattern_add_color_stop_rgba(s, 1, 0, 0, 0, 0);
        cairo_set_source(cr, s);
        cairo_rectangle(cr, side ? w - 70 : 34, 0, 36, h);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
        for (int m = 0; m < 7; ++m) moss(cr, rng, x + 17, rng.range(20, h - 20), 16, 5);
    }
    // Dusk light falling in from the top right.
    cairo_save(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        const double x0 = 420 + i * 110;
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + 70, 0);
        cairo_line_to(cr, x0 - 240, h);
        cairo_line_to(cr, x0 - 360, h);
        cairo_close_path(cr);
        cairo_pattern_t* l = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(l, 0, 1, 0.75, 0.45, 0.10);
        cairo_pattern_add_color_stop_rgba(l, 1, 1, 0.75, 0.45, 0);
        cairo_set_source(cr, l);
        cairo_fill(cr);
        cairo_pattern_destroy(l);
    }
    cairo_restore(cr);
    // Roots hanging into the shaft.
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(60, w - 60), y = 0;
        std::vector<std::pair<double, double>> pts{{x, y}};
        for (int k = 0; k < 6; ++k) pts.push_back({x += rng.range(-18, 18), y += rng.range(20, 45)});
        cairo_new_path(cr);
        cairo_move_to(cr, pts[0].first, pts[0].second);
        for (auto& p : pts) cairo_line_to(cr, p.first, p.second);
        set(cr, hex(0x2A1C10), 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// A ledge: carved blocks with a lip on the pit side. `top` ledges face down (lip at the bottom of
// the picture). Shapes 0-1 are straight; 2-4 jut into the pit with a landing in the middle, where
// the explorer stands or the chest sits.
void platform(cairo_t* cr, int w, int h, int shape, bool top) {
    Rng rng(500 + shape * 2 + (top ? 1 : 0));
    cairo_save(cr);
    if (top) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    // In these coordinates the lip is at the top (y small) and the ledge runs down to y = h.
    cairo_new_path(cr);
    if (shape < 2) {
        const double lip = shape == 0 ? 8 : 16;
        cairo_move_to(cr, 0, lip + 6);
        for (double x = 0; x <= w; x += 48) cairo_line_to(cr, x, lip + rng.range(-4, 4));
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
    } else {
        // The sides stay shallow so the outer board rows show; only the landing over the middle
        // column (the walkway) reaches further in.
        const double depthSides = 64 + (shape - 2) * 6;
        const double land = 60 + (shape - 2) * 16;  // half width of the landing
        const double landTop = 4;
        cairo_move_to(cr, 0, depthSides);
        for (double x = 0; x < w / 2 - land - 30; x += 40)
            cairo_line_to(cr, x, depthSides + rng.range(-6, 6));
        cairo_line_to(cr, w / 2 - land - 10, depthSides);
        cairo_line_to(cr, w / 2 - land + 20, landTop);
        cairo_line_to(cr, w / 2 + land - 20, landTop);
        cairo_line_to(cr, w / 2 + land + 10, depthSides);
        for (double x = w / 2 + land + 30; x <= w; x += 40)
            cairo_line_to(cr, x, depthSides + rng.range(-6, 6));
        cairo_line_to(cr, w, depthSides);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
    }
    cairo_close_path(cr);
    cairo_path_t* outline = cairo_copy_path(cr);
    // Shadow cast into the pit beyond the lip.
    castShadow(cr, outline, 0, -10, 0.45);
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    blockWall(cr, rng, 0, 0, w, h, 64, 34, top ? hex(0x9C8064) : hex(0xA88A6A));
    // The lip: a lighter carved band along the edge.
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    set(cr, shade(kStoneLight, 1.05), 0.9);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    set(cr, kStoneDark, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Moss in the joints.
    for (int i = 0; i < 6; ++i) moss(cr, rng, rng.range(20, w - 20), rng.range(40, h - 10), 18, 5);
    // Depth: darker away from the pit edge for the bottom ledge (towards the screen edge).
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.02, 0, 0.35);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_path_destroy(outline);
    cairo_restore(cr);
}

// The vines hang in front of the board, so their foliage must leave its edge cells clear: the
// game puts the left vine's left edge at (visible width - 768) / 2 and the right vine's right
// edge at 768, and lays the board out over the visible width (cell centres 100 s from the left,
// 1.5 x 63 s apart, rows 108 s apart from 135 below the top, s = visible width / 760; tiles
// 126 x 108 s). Cut out the edge column's cells at the tablet width (768) and a phone width (576,
// 540 x 960), with a little room for the tiles' outline.
void clearBoardEdge(cairo_t* cr, bool right) {
    constexpr double kFrameWidth = 180;
    const int col = right ? 6 : 0;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (double visible : {768.0, 576.0}) {
        const double s = visible / 760;
        const double frameLeft = right ? 768 - kFrameWidth : (visible - 768) / 2;
        const double cx = col * 63 * s * 1.5 + 100 * s - frameLeft;
        for (int row = 0; row < 8; ++row) {
            const double cy = row * 108 * s + (col % 2) * 54 * s + 135;
            cairo_new_path(cr);
            hexPath(cr, cx, cy, 63 * s + 4, 54 * s + 4);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Climbing vines: the main stem, a thinner second one, leaves and a few flowers.
void sideVine(cairo_t* cr, int w, int h, int variant, bool right) {
    Rng rng(600 + variant * 2 + (right ? 1 : 0));
    cairo_save(cr);
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    for (int stem = 0; stem < 2 + variant % 2; ++stem) {
        std::vector<std::pair<double, double>> pts;
        double x = rng.range(6, 30) + stem * 14;
        for (double y = h + 10; y > -20; y -= rng.range(50, 90)) {
            pts.push_back({x, y});
            x = std::fmin(w * 0.6, std::fmax(4, x + rng.range(-40, 40)));
        }
        vine(cr, rng, pts, stem == 0 ? 7 : 4.5, stem == 0 ? 22 : 30, stem == 0 ? 34 : 26);
    }
    // Fronds reaching into the screen.
    for (int f = 0; f < 5 + variant; ++f) {
        const double y = rng.range(60, h - 60);
        leaf(cr, rng.range(0, 20), y, rng.range(-0.5, 0.4), rng.range(60, 110),
             mix(kLeafDark, kLeaf, rng.range(0.2, 0.9)));
    }
    // Flowers: small warm accents.
    for (int f = 0; f < 3; ++f) {
        const double fx = rng.range(14, 70), fy = rng.range(80, h - 80);
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            cairo_new_path(cr);
            cairo_arc(cr, fx + std::cos(a) * 6, fy + std::sin(a) * 6, 5, 0, 2 * M_PI);
            set(cr, variant % 2 ? hex(0xE8734A) : hex(0xF2B84B));
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, fx, fy, 3.5, 0, 2 * M_PI);
        set(cr, hex(0x7A2E12));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    clearBoardEdge(cr, right);
}

void goldTrim(cairo_t* cr, double x, double y, double w, double h) {
    cairo_pattern_t* g = goldPattern(x, y, w, h);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    set(cr, kGoldDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

void wood(cairo_t* cr, Rng& rng, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.32, 0.16);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.32, 0.17, 0.08);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (double py = y + h / 3; py < y + h; py += h / 3) {
        cairo_move_to(cr, x, py);
        cairo_line_to(cr, x + w, py);
        set(cr, hex(0x2A150A), 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 20; ++i) {
        const double gy = rng.range(y, y + h);
        cairo_move_to(cr, rng.range(x, x + w * 0.7), gy);
        cairo_rel_line_to(cr, rng.range(20, 60), rng.range(-1, 1));
        set(cr, hex(0x2A150A), 0.3);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void chestBox(cairo_t* cr, int w, int h) {
    Rng rng(700);
    // Inside of the chest (seen when the lid is off) along the top, then the front.
    cairo_rectangle(cr, 14, 6, w - 28, 26);
    set(cr, hex(0x1E0E06));
    cairo_fill(cr);
    glow(cr, w / 2.0, 20, 70, kGold, 0.6);
    wood(cr, rng, 10, 28, w - 20, h - 36);
    goldTrim(cr, 6, 24, w - 12, 10);
    goldTrim(cr, 6, h - 14, w - 12, 10);
    goldTrim(cr, 10, 24, 16, h - 30);
    goldTrim(cr, w - 26, 24, 16, h - 30);
    goldTrim(cr, w / 2.0 - 9, 28, 18, h - 36);
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, i < 2 ? 18 : w - 18, i % 2 ? h - 24 : 44, 3, 0, 2 * M_PI);
        set(cr, kGoldLight);
        cairo_fill(cr);
    }
}

void chestLid(cairo_t* cr, int w, int h) {
    Rng rng(701);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, h - 8);
    cairo_curve_to(cr, 10, 8, w - 10, 8, w - 6, h - 8);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    wood(cr, rng, 0, 0, w, h);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, h - 8);
    cairo_curve_to(cr, 10, 8, w - 10, 8, w - 6, h - 8);
    cairo_close_path(cr);
    set(cr, kGoldDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    goldTrim(cr, 2, h - 14, w - 4, 10);
    for (double x : {26.0, w / 2.0 - 8, w - 42.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, h - 14);
        cairo_curve_to(cr, x, 30, x + 16, 30, x + 16, h - 14);
        cairo_close_path(cr);
        cairo_pattern_t* g = goldPattern(x, 20, 16, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void chestBug(cairo_t* cr, int w, int h) {
    // A golden scarab clasp.
    const double cx = w / 2.0, cy = h / 2.0 + 4;
    for (int side = -1; side <= 1; side += 2)
        for (int l = 0; l < 3; ++l) {
            cairo_move_to(cr, cx + side * 10, cy - 8 + l * 9);
            cairo_line_to(cr, cx + side * 30, cy - 14 + l * 14);
            set(cr, kGoldDark);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 20, 26);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* g = goldPattern(cx - 20, cy - 26, 40, 52);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - 14);
    cairo_line_to(cr, cx, cy + 24);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 28, 10, 0, 2 * M_PI);
    set(cr, kGoldDark);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 6, 0, 2 * M_PI);
    set(cr, hex(0x3FD0C0));
    cairo_fill(cr);
    sparkle(cr, cx - 8, cy - 12, 8, {1, 1, 1}, 0.8);
}

void pedestal(cairo_t* cr, int w, int h) {
    Rng rng(800);
    const double cx = w / 2.0;
    // Capital, shaft, and the base running off the bottom of the screen.
    cairo_new_path(cr);
    roundRect(cr, 6, 0, w - 12, 34, 6);
    stoneFill(cr, rng, 0, 0, w, 34, kStoneLight);
    bevel(cr, 2.5, 0, 0, w, 34);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 56, 34, 112, h - 34);
    stoneFill(cr, rng, cx - 56, 34, 112, h - 34, kStone);
    bevel(cr, 2.5, cx - 56, 34, 112, h - 34);
    cairo_new_path(cr);
    for (int f = -2; f <= 2; ++f) {
        cairo_move_to(cr, cx + f * 20, 44);
        cairo_line_to(cr, cx + f * 20, h);
    }
    set(cr, kStoneDark, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    goldTrim(cr, 10, 30, w - 20, 8);
    moss(cr, rng, cx - 40, h - 30, 30, 8);
    cairo_pattern_t* s = cairo_pattern_create_linear(cx - 56, 0, cx + 56, 0);
    cairo_pattern_add_color_stop_rgba(s, 0, 1, 0.9, 0.7, 0.15);
    cairo_pattern_add_color_stop_rgba(s, 1, 0, 0, 0, 0.35);
    cairo_rectangle(cr, cx - 56, 38, 112, h - 38);
    cairo_set_source(cr, s);
    cairo_fill(cr);
    cairo_pattern_destroy(s);
}

}  // namespace

void registerSceneryArt(ArtRegistry& r) {
    r.add("pit.png", pit);
    for (int i = 0; i < 5; ++i) {
        r.add("platform" + std::to_string(i) + "_bot.png",
              [i](cairo_t* cr, int w, int h) { platform(cr, w, h, i, false); });
        r.add("platform" + std::to_string(i) + "_top.png",
              [i](cairo_t* cr, int w, int h) { platform(cr, w, h, i, true); });
    }
    for (int v = 0; v < 4; ++v) {
        r.add("vine_left_" + std::to_string(v) + ".png",
              [v](cairo_t* cr, int w, int h) { sideVine(cr, w, h, v, false); });
        r.add("vine_right_" + std::to_string(v) + ".png",
              [v](cairo_t* cr, int w, int h) { sideVine(cr, w, h, v, true); });
    }
    r.add("Chest_Box.png", chestBox);
    r.add("Chest_Lid.png", chestLid);
    r.add("Chest_Bug.png", chestBug);
    r.add("pedestal_tall.png", pedestal);
}

}  // namespace artgen
