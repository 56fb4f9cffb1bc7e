// The main menu: the temple front at dusk with its doorway, the stone door that slides up when
// play starts, the foreground framing, the two title layers, the swaying plants, the hanging vines
// and the shimmering light rays. Full-screen layers are 768 x 1024 and stacked at the screen
// centre; the sheet trims their clear parts away.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ArtRegistry.h"
#include "Image.h"
#include "Paint.h"

namespace artgen {

using namespace paint;

namespace {

constexpr double W = 768, H = 1024;
// The doorway the door fills (y down): the door is drawn centred 0.06 h below the screen centre.
constexpr double kDoorCx = 384, kDoorCy = 512 + 0.06 * 1024, kDoorW = 420, kDoorH = 560;

void duskSky(cairo_t* cr, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.16, 0.10, 0.26);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.62, 0.30, 0.26);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.96, 0.62, 0.32);
    cairo_rectangle(cr, 0, 0, W, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void menuBackground(cairo_t* cr, int, int) {
    Rng rng(900);
    duskSky(cr, 360);
    // Jungle canopy silhouettes against the sky.
    for (int layer = 0; layer < 2; ++layer) {
        for (int i = 0; i < 18; ++i) {
            cairo_new_path(cr);
            blobPath(cr, rng, rng.range(-40, W + 40), 250 + layer * 60 + rng.range(-30, 30),
                     rng.range(50, 90), rng.range(40, 70), 9, 0.3);
            set(cr, layer ? hex(0x1E2A12) : hex(0x2E3A1E));
            cairo_fill(cr);
        }
    }
    // The temple face: a stepped wall of carved blocks.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 300);
    cairo_line_to(cr, 110, 300);
    cairo_line_to(cr, 110, 250);
    cairo_line_to(cr, 200, 250);
    cairo_line_to(cr, 200, 200);
    cairo_line_to(cr, 568, 200);
    cairo_line_to(cr, 568, 250);
    cairo_line_to(cr, 658, 250);
    cairo_line_to(cr, 658, 300);
    cairo_line_to(cr, W, 300);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    cairo_clip(cr);
    // Mortar behind the blocks: the joints between them would otherwise show the sky.
    set(cr, shade(hex(0x9A7E60), 0.3));
    cairo_paint(cr);
    blocks(cr, rng, 0, 200, W, H - 200, 96, 50, hex(0x9A7E60));
    // Warm dusk light from the right, shade on the left.
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, W, 0);
    cairo_pattern_add_color_stop_rgba(light, 0, 0.1, 0.04, 0.08, 0.55);
    cairo_pattern_add_color_stop_rgba(light, 0.6, 0.1, 0.04, 0.08, 0.1);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.6, 0.3, 0.15);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    cairo_restore(cr);
    // Pillars either side of the doorway.
    for (int s = -1; s <= 1; s += 2) {
        const double px = kDoorCx + s * (kDoorW / 2 + 50) - 36;
        cairo_new_path(cr);
        cairo_rectangle(cr, px, 300, 72, 700);
        stoneFill(cr, rng, px, 300, 72, 700, hex(0xB89A76));
        bevel(cr, 3, px, 300, 72, 700);
        cairo_new_path(cr);
        for (int f = 1; f < 4; ++f) {
            cairo_move_to(cr, px + f * 18, 330);
            cairo_line_to(cr, px + f * 18, 980);
        }
        set(cr, kStoneDark, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, px - 10, 290, 92, 30);
        stoneFill(cr, rng, px - 10, 290, 92, 30, kStoneLight);
        bevel(cr, 2, px - 10, 290, 92, 30);
        for (int m = 0; m < 4; ++m) moss(cr, rng, px + 36, rng.range(400, 980), 26, 6);
    }
    // The doorway: a deep carved frame and the lintel with its sun glyph.
    const double dx = kDoorCx - kDoorW / 2, dy = kDoorCy - kDoorH / 2;
    cairo_new_path(cr);
    cairo_rectangle(cr, dx - 26, dy - 60, kDoorW + 52, kDoorH + 60);
    stoneFill(cr, rng, dx - 26, dy - 60, kDoorW + 52, kDoorH + 60, hex(0x7A624A));
    cairo_new_path(cr);
    cairo_rectangle(cr, dx - 40, dy - 84, kDoorW + 80, 40);
    stoneFill(cr, rng, dx - 40, dy - 84, kDoorW + 80, 40, kStoneLight);
    bevel(cr, 3, dx - 40, dy - 84, kDoorW + 80, 40);
    cairo_new_path(cr);
    cairo_arc(cr, kDoorCx, dy - 64, 13, 0, 2 * M_PI);
    cairo_pattern_t* gp = goldPattern(kDoorCx - 13, dy - 77, 26, 26);
    cairo_set_source(cr, gp);
    cairo_fill(cr);
    cairo_pattern_destroy(gp);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, kDoorCx + std::cos(a) * 16, dy - 64 + std::sin(a) * 16);
        cairo_line_to(cr, kDoorCx + std::cos(a) * 24, dy - 64 + std::sin(a) * 24);
    }
    set(cr, kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Cut the doorway out: the door behind shows through, and when it slides up, darkness.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, dx, dy, kDoorW, kDoorH);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Inner shadow of the frame.
    cairo_rectangle(cr, dx - 8, dy - 8, kDoorW + 16, kDoorH + 16);
    set(cr, {0, 0, 0}, 0.6);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // Steps in front.
    for (int s = 0; s < 3; ++s) {
        const double sy = dy + kDoorH + s * 26, inset = 60 - s * 30;
        cairo_new_path(cr);
        cairo_rectangle(cr, dx - inset, sy, kDoorW + 2 * inset, 26);
        stoneFill(cr, rng, dx - inset, sy, kDoorW + 2 * inset, 26, shade(kStoneLight, 0.95 - s * 0.08));
        bevel(cr, 2, dx - inset, sy, kDoorW + 2 * inset, 26);
    }
}

void door(cairo_t* cr, int w, int h) {
    Rng rng(901);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    stoneFill(cr, rng, 0, 0, w, h, hex(0x8E7458));
    bevel(cr, 4, 0, 0, w, h);
    // Carved panels with a great sun disc above the place where the buttons sit.
    cairo_new_path(cr);
    roundRect(cr, 24, 20, w - 48, h - 40, 10);
    set(cr, kStoneDark, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundRect(cr, 26, 22, w - 48, h - 40, 10);
    set(cr, kStoneLight, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double sx = w / 2.0, sy = 120;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_move_to(cr, sx + std::cos(a) * 48, sy + std::sin(a) * 48);
        cairo_line_to(cr, sx + std::cos(a + 0.12) * 78, sy + std::sin(a + 0.12) * 78);
        cairo_line_to(cr, sx + std::cos(a - 0.12) * 78, sy + std::sin(a - 0.12) * 78);
        cairo_close_path(cr);
    }
    set(cr, kStoneDark, 0.55);
    cairo_fill(cr);
    goldDisc(cr, sx, sy, 44);
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, 26, 0, 2 * M_PI);
    set(cr, kGoldDark, 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The temple eye in the disc.
    cairo_move_to(cr, sx - 18, sy);
    cairo_curve_to(cr, sx - 6, sy - 12, sx + 6, sy - 12, sx + 18, sy);
    cairo_curve_to(cr, sx + 6, sy + 12, sx - 6, sy + 12, sx - 18, sy);
    set(cr, kInk);
    cairo_fill(cr);
    cairo_arc(cr, sx, sy, 5, 0, 2 * M_PI);
    set(cr, hex(0x3FD0C0));
    cairo_fill(cr);
    // The seam down the middle and glyph rows.
    cairo_move_to(cr, sx, 210);
    cairo_line_to(cr, sx, h - 24);
    set(cr, kInk, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 6; ++c) {
            const double gx = 56 + c * 62, gy = 228 + row * 20;
            cairo_new_path(cr);
            if ((c + row) % 3 == 0)
                cairo_arc(cr, gx, gy, 5, 0, 2 * M_PI);
            else if ((c + row) % 3 == 1)
                cairo_rectangle(cr, gx - 5, gy - 5, 10, 10);
            else {
                cairo_move_to(cr, gx, gy - 6);
                cairo_line_to(cr, gx + 6, gy + 5);
                cairo_line_to(cr, gx - 6, gy + 5);
                cairo_close_path(cr);
            }
            set(cr, kStoneDark, 0.6);
            cairo_fill(cr);
        }
    }
    for (int m = 0; m < 3; ++m) moss(cr, rng, rng.range(30, w - 30), h - 20, 30, 6);
}

void menuForeground(cairo_t* cr, int, int) {
    Rng rng(902);
    // Rubble and ferns at the bottom corners, a dark vignette all round; the middle stays clear.
    cairo_pattern_t* v = cairo_pattern_create_radial(W / 2, H / 2, 300, W / 2, H / 2, 720);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.05, 0.02, 0.04, 0.65);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 9; ++i) {
            const double x = side ? rng.range(W - 170, W + 20) : rng.range(-20, 170);
            const double y = rng.range(H - 110, H + 10);
            const double r = rng.range(24, 50);
            cairo_new_path(cr);
            blobPath(cr, rng, x, y, r, r * 0.7, 7, 0.25);
            stoneFill(cr, rng, x - r, y - r, 2 * r, 2 * r, shade(kStone, rng.range(0.7, 0.95)));
            bevel(cr, 2, x - r, y - r, 2 * r, 2 * r);
            cairo_new_path(cr);
        }
        for (int f = 0; f < 9; ++f) {
            const double bx = side ? W - rng.range(0, 120) : rng.range(0, 120);
            const double a = side ? rng.range(-2.6, -1.9) : rng.range(-1.25, -0.5);
            leaf(cr, bx, H - rng.range(0, 40), a, rng.range(90, 150),
                 mix(kLeafDark, kLeaf, rng.range(0.1, 0.8)));
        }
    }
}

void titleStone(cairo_t* cr, int, int) {
    Rng rng(903);
    const double cx = W / 2, cy = 150;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 300, cy - 50);
    cairo_line_to(cr, cx + 300, cy - 50);
    cairo_line_to(cr, cx + 330, cy);
    cairo_line_to(cr, cx + 300, cy + 58);
    cairo_line_to(cr, cx - 300, cy + 58);
    cairo_line_to(cr, cx - 330, cy);
    cairo_close_path(cr);
    cairo_path_t* p = cairo_copy_path(cr);
    castShadow(cr, p, 4, 8, 0.5);
    cairo_append_path(cr, p);
    stoneFill(cr, rng, cx - 330, cy - 50, 660, 108, hex(0x9C8264));
    bevel(cr, 4, cx - 330, cy - 50, 660, 108);
    cairo_new_path(cr);
    cairo_append_path(cr, p);
    set(cr, kGoldDark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_path_destroy(p);
    moss(cr, rng, cx - 290, cy + 50, 40, 10);
    moss(cr, rng, cx + 270, cy - 40, 30, 8);
    // Vine wrapped over the left end.
    vine(cr, rng, {{cx - 340, cy - 90}, {cx - 300, cy - 20}, {cx - 250, cy + 40}, {cx - 280, cy + 100}}, 5,
         20, 24);
}

void titleLetters(cairo_t* cr, int, int) {
    TextStyle ts;
    ts.size = 104;
    ts.outlineWidth = 6;
    ts.shadow = 5;
    text(cr, "Ruvanta", W / 2, 150, ts);
    sparkle(cr, W / 2 + 210, 108, 16, kGoldLight, 1);
    sparkle(cr, W / 2 - 170, 185, 11, kGoldLight, 0.9);
}

// A frond plant whose leaves bend by `sway` (0 rest .. 1 furthest).
void plant(cairo_t* cr, double baseX, double baseY, double dir, double sway, uint64_t seed, int fronds) {
    Rng rng(seed);
    for (int f = 0; f < fronds; ++f) {
        const double a0 = -M_PI / 2 + dir * rng.range(0.1, 1.2);
        const double len = rng.range(160, 280);
        const double bend = dir * (0.5 + 0.35 * sway * rng.range(0.6, 1.0));
        std::vector<std::pair<double, double>> stem;
        double x = baseX + rng.range(-20, 20), y = baseY, a = a0;
        for (int k = 0; k <= 10; ++k) {
            stem.push_back({x, y});
            x += std::cos(a) * len / 10;
            y += std::sin(a) * len / 10;
            a += bend * 0.09;
        }
        cairo_new_path(cr);
        cairo_move_to(cr, stem[0].first, stem[0].second);
        for (auto& s : stem) cairo_line_to(cr, s.first, s.second);
        set(cr, kLeafDark);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        const RGB c = mix(kLeafDark, kLeaf, rng.range(0.3, 1.0));
        for (size_t k = 1; k < stem.size(); ++k) {
            const double sa =
                std::atan2(stem[k].second - stem[k - 1].second, stem[k].first - stem[k - 1].first);
            const double l = 34 * (1.0 - k / 14.0);
            leaf(cr, stem[k].first, stem[k].second, sa + 1.0, l, c);
            leaf(cr, stem[k].first, stem[k].second, sa - 1.0, l, c);
        }
    }
}

void leftPlant(cairo_t* cr, int, int, int frame) { plant(cr, 40, H - 40, 1, frame / 10.0, 910, 7); }

void rightPlant(cairo_t* cr, int, int, int frame) { plant(cr, W - 40, H - 60, -1, frame / 5.0, 911, 6); }

// Vines hanging from the top edge. The menu plays frames 1 up to 11 and back down, so the swing
// runs one way across the frames (left at 0, right at 11) and the ping-pong makes it sway.
void menuVines(cairo_t* cr, int, int, int frame) {
    Rng rng(912);
    const double swing = -std::cos(frame / 11.0 * M_PI) * 14;
    const double xs[] = {40, 150, 250, 520, 630, 730};
    for (double x0 : xs) {
        const double len = rng.range(140, 300);
        std::vector<std::pair<double, double>> pts;
        for (int k = 0; k <= 6; ++k) {
            const double t = k / 6.0;
            pts.push_back({x0 + swing * t * t + std::sin(t * 3 + x0) * 10, -10 + len * t});
        }
        vine(cr, rng, pts, 5, 26, 26);
    }
    // A garland across the top.
    std::vector<std::pair<double, double>> top;
    for (int k = 0; k <= 12; ++k) top.push_back({-10 + k * 66.0, 20 + std::sin(k * 0.9) * 16 + swing * 0.2});
    vine(cr, rng, top, 7, 24, 30);
}

// Shafts of dusk light from the top right corner; each shaft breathes at its own rate.
void lightRays(cairo_t* cr, int w, int h, int frame) {
    const double t = frame / 25.0 * 2 * M_PI;
    for (int i = 0; i < 6; ++i) {
        const double a = 2.05 + i * 0.12;
        const double spread = 0.035 + 0.01 * (i % 3);
        const double alpha = 0.10 + 0.07 * std::sin(t * (1 + i % 3) + i * 1.3);
        cairo_new_path(cr);
        cairo_move_to(cr, w, 0);
        cairo_line_to(cr, w + std::cos(a - spread) * 900, std::sin(a - spread) * 900);
        cairo_line_to(cr, w + std::cos(a + spread) * 900, std::sin(a + spread) * 900);
        cairo_close_path(cr);
        // Each ray fades out before it leaves the frame (the left or the bottom edge, whichever it
        // meets first): a ray still lit there would end in a hard line across the picture.
        const double reach = std::min(w / -std::cos(a + spread), h / std::sin(a - spread));
        cairo_pattern_t* g = cairo_pattern_create_radial(w, 0, 0, w, 0, reach);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.88, 0.6, alpha * 2);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.8, 0.5, alpha);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.5, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Dust glinting in the light.
    Rng rng(920);
    for (int i = 0; i < 24; ++i) {
        const double d = rng.range(80, 650), a = rng.range(2.05, 2.75);
        // The 25 frames loop, so every motion is periodic over them.
        const double x = w + std::cos(a) * d, y = std::sin(a) * d + 12 * std::sin(t + i);
        const double tw = 0.5 + 0.5 * std::sin(t * 2 + i);
        glow(cr, x, y, 3 + tw * 2, {1, 0.9, 0.7}, 0.5 * tw);
    }
}

// The letterbox beside or above the game on screens of other shapes: the gateway (sky, wall and
// door frame) shrunk so far that it is only its colours, under a dark veil. Drawn a few pixels
// across and stretched to cover the bars, it reads as the temple out of focus.
void letterbox(cairo_t* cr, int w, int h) {
    Image full{int(W), int(H)};
    cairo_t* c = full.context();
    cairo_set_source_rgb(c, 0, 0, 0);
    cairo_paint(c);
    menuBackground(c, int(W), int(H));
    cairo_save(c);
    cairo_translate(c, kDoorCx - kDoorW / 2, H - kDoorCy - kDoorH / 2);
    door(c, int(kDoorW), int(kDoorH));
    cairo_restore(c);
    menuForeground(c, int(W), int(H));
    cairo_destroy(c);
    cairo_save(cr);
    cairo_scale(cr, double(w) / W, double(h) / H);
    cairo_set_source_surface(cr, full.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.03, 0.02, 0.02, 0.55);
    cairo_paint(cr);
}

std::string two(int i) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", i);
    return b;
}

}  // namespace

void registerMenuArt(ArtRegistry& r) {
    r.add("menu_collapsed_BG.png", menuBackground);
    r.add("menu_collapsed_FG.png", menuForeground);
    r.add("letterbox.png", letterbox);
    r.add("door.png", door);
    r.add("title_MG_00.png", titleStone);
    r.add("title_MG_01.png", titleLetters);
    for (int f = 0; f <= 10; ++f)
        r.add("06_LPMG_" + two(f) + " copy.png", [f](cairo_t* cr, int w, int h) { leftPlant(cr, w, h, f); });
    for (int f = 0; f <= 5; ++f)
        r.add("mainMenuPlantRight" + two(f) + ".png",
              [f](cairo_t* cr, int w, int h) { rightPlant(cr, w, h, f); });
    for (int f = 0; f <= 11; ++f)
        r.add("vine" + two(f) + ".png", [f](cairo_t* cr, int w, int h) { menuVines(cr, w, h, f); });
    for (int f = 0; f <= 24; ++f)
        r.add("03_FGL_" + two(f) + ".png", [f](cairo_t* cr, int w, int h) { lightRays(cr, w, h, f); });
}

}  // namespace artgen
