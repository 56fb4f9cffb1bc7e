// Board pieces: stone and dirt hexagons, the five glowing path symbols, the three crack overlays,
// the coin and its pieces, the black coin and the gem. Every tile picture is 126 x 108 with the
// hexagon centred at (63, 54), so overlays line up with the stone they sit on whatever the
// 60-degree turn the board gives the stone.
#include <cmath>
#include <string>

#include "ArtRegistry.h"
#include "Paint.h"

namespace artgen {

using namespace paint;

namespace {

constexpr double kCx = 63, kCy = 54, kRx = 62, kRy = 53;

void stoneTile(cairo_t* cr, int variant) {
    Rng rng(100 + variant);
    static const RGB bases[4] = {hex(0xB09372), hex(0xA38A6C), hex(0xB59A76), hex(0x9E8466)};
    const RGB base = bases[variant];
    // Dark rim (the tile's side seen at a slight angle), then the top face.
    hexPath(cr, kCx, kCy + 1, kRx, kRy - 1);
    set(cr, shade(base, 0.42));
    cairo_fill(cr);
    hexPath(cr, kCx, kCy - 2, kRx - 3, kRy - 5);
    stoneFill(cr, rng, 0, 0, 126, 108, base);
    bevel(cr, 3.5, 0, 0, 126, 108);
    cairo_new_path(cr);
    // Carved inner ring, where the symbol sits.
    hexPath(cr, kCx, kCy - 2, kRx - 16, kRy - 16);
    set(cr, shade(base, 0.6), 0.55);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    hexPath(cr, kCx + 0.8, kCy - 1, kRx - 16, kRy - 16);
    set(cr, shade(base, 1.3), 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Each variant has its own wear: chips on a corner, moss in a seam.
    if (variant == 1 || variant == 3) {
        cairo_save(cr);
        hexPath(cr, kCx, kCy - 2, kRx - 3, kRy - 5);
        cairo_clip(cr);
        moss(cr, rng, variant == 1 ? 22 : 100, variant == 1 ? 80 : 24, 16, 6);
        cairo_restore(cr);
    }
    if (variant == 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 96, 12);
        cairo_line_to(cr, 108, 22);
        cairo_line_to(cr, 100, 26);
        cairo_close_path(cr);
        set(cr, shade(base, 0.45), 0.8);
        cairo_fill(cr);
    }
}

void dirtTile(cairo_t* cr, int variant) {
    Rng rng(200 + variant);
    const RGB base = mix(hex(0x6B4A2E), hex(0x57402A), variant / 4.0);
    hexPath(cr, kCx, kCy + 1, kRx, kRy - 1);
    set(cr, shade(base, 0.45));
    cairo_fill(cr);
    hexPath(cr, kCx, kCy - 1, kRx - 3, kRy - 4);
    stoneFill(cr, rng, 0, 0, 126, 108, base);
    cairo_save(cr);
    cairo_clip(cr);
    // Pebbles and clods.
    for (int i = 0; i < 14 + variant * 2; ++i) {
        const double x = rng.range(12, 114), y = rng.range(10, 98), r = rng.range(2.5, 7.5);
        cairo_new_path(cr);
        blobPath(cr, rng, x, y, r, r * 0.75, 6, 0.3);
        set(cr, mix(hex(0x8C7358), hex(0x4A3525), rng.unit()));
        cairo_fill_preserve(cr);
        set(cr, {1, 0.95, 0.85}, 0.18);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    if (variant % 2 == 0) moss(cr, rng, rng.range(30, 96), rng.range(30, 80), 20, 7);
    if (variant == 3) {
        for (int i = 0; i < 3; ++i) leaf(cr, 40 + i * 8, 70 - i * 3, -0.8 - i * 0.5, 18, kLeaf);
    }
    cairo_restore(cr);
    hexPath(cr, kCx, kCy - 1, kRx - 3, kRy - 4);
    bevel(cr, 2.5, 0, 0, 126, 108);
    cairo_new_path(cr);
}

// The five symbols differ in outline first (circle, triangle, square, crescent, star), in colour
// second, and their colours sit at different brightness, so no player needs the hue to tell them
// apart.
const RGB kSymbolColour[5] = {hex(0xFFD23F), hex(0xFF6B35), hex(0x3FA9FF), hex(0x8CE65A), hex(0xD66BFF)};

void symbolPath(cairo_t* cr, int symbol, double s) {
    cairo_new_path(cr);
    switch (symbol) {
        case 0:  // sun: ring with a centre
            cairo_arc(cr, kCx, kCy, 24 * s, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, kCx, kCy, 14 * s, 2 * M_PI, 0);
            cairo_new_sub_path(cr);
            cairo_arc(cr, kCx, kCy, 7 * s, 0, 2 * M_PI);
            break;
        case 1:  // triangle, point up
            cairo_move_to(cr, kCx, kCy - 27 * s);
            cairo_line_to(cr, kCx + 26 * s, kCy + 18 * s);
            cairo_line_to(cr, kCx - 26 * s, kCy + 18 * s);
            cairo_close_path(cr);
            break;
        case 2:  // square, a little rounded
            roundRect(cr, kCx - 20 * s, kCy - 20 * s, 40 * s, 40 * s, 5 * s);
            break;
        case 3: {  // crescent moon: the outer circle's arc outside the bite, then the bite's edge
            const double R = 25 * s, r = 21 * s, bx = 12 * s, by = -7 * s;
            const double d = std::hypot(bx, by);
            const double a = (d * d + R * R - r * r) / (2 * d);  // distance to the chord along the axis
            const double axis = std::atan2(by, bx);
            const double half = std::acos(a / R);
            const double p1 = axis + half, p2 = axis - half;  // intersection angles on the outer circle
            const double q1 = std::atan2(R * std::sin(p1) - by, R * std::cos(p1) - bx);
            const double q2 = std::atan2(R * std::sin(p2) - by, R * std::cos(p2) - bx);
            cairo_arc(cr, kCx, kCy, R, p1, p2 + 2 * M_PI);
            cairo_arc_negative(cr, kCx + bx, kCy + by, r, q2, q1);
            cairo_close_path(cr);
            break;
        }
        default: {  // five-point star
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5;
                const double r = (i % 2 ? 11.5 : 28) * s;
                if (i == 0)
                    cairo_move_to(cr, kCx + std::cos(a) * r, kCy + std::sin(a) * r);
                else
                    cairo_line_to(cr, kCx + std::cos(a) * r, kCy + std::sin(a) * r);
            }
            cairo_close_path(cr);
        }
    }
}

// level 0: the symbol carved dark into the stone, unlit; 1..3: ever brighter light.
void glowTile(cairo_t* cr, int symbol, int level) {
    const RGB c = kSymbolColour[symbol];
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (level == 0) {
        cairo_save(cr);
        cairo_translate(cr, -1, -1);
        symbolPath(cr, symbol, 1.0);
        cairo_set_source_rgba(cr, 0.12, 0.07, 0.03, 0.55);
        cairo_fill(cr);
        cairo_restore(cr);
        symbolPath(cr, symbol, 1.0);
        cairo_set_source_rgba(cr, 1, 0.93, 0.8, 0.18);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        return;
    }
    const double k = level / 3.0;
    // Light flooding the carved hexagon.
    cairo_save(cr);
    hexPath(cr, kCx, kCy, kRx - 4, kRy - 5);
    cairo_clip(cr);
    glow(cr, kCx, kCy, 30 + 34 * k, c, 0.25 + 0.5 * k);
    cairo_restore(cr);
    // The hexagon's edge lights up at the brightest frames.
    if (level >= 2) {
        hexPath(cr, kCx, kCy, kRx - 5, kRy - 6);
        set(cr, mix(c, {1, 1, 1}, 0.3), 0.35 * k);
        cairo_set_line_width(cr, 2 + 2 * k);
        cairo_stroke(cr);
    }
    // Halo, then the symbol, white hot at its core on the brightest frame.
    symbolPath(cr, symbol, 1.0 + 0.04 * level);
    set(cr, c, 0.5 * k);
    cairo_set_line_width(cr, 6 + 5 * k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    set(cr, shade(c, 0.55), 1);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    set(cr, mix(c, {1, 1, 1}, 0.1 + 0.3 * k * k));
    cairo_fill(cr);
}

// Cracks run from the engraved symbol out to the rim; each level adds a different set of branches
// so that stacked they read as one stone breaking further, never as the same crack drawn twice.
// The symbol's disc stays whole: the player must still read the path through every crack level
// (the overlay is turned by sixths of a turn, so the protected shape is a circle).
constexpr double kCrackFreeRadius = 34;

void crackTile(cairo_t* cr, int level) {
    Rng rng(300 + level);
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    hexPath(cr, kCx, kCy, kRx - 3, kRy - 3);
    cairo_new_sub_path(cr);
    cairo_arc(cr, kCx, kCy, kCrackFreeRadius, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const int branches = 3 + level;
    const double reach = 44 + level * 10;  // from the symbol's disc out past the rim
    for (int b = 0; b < branches; ++b) {
        double a = (2 * M_PI * b) / branches + level * 0.7 + rng.range(-0.3, 0.3);
        // Each crack first runs a little way round the symbol's disc, so the breaks read as the stone
        // splitting around its engraving, then heads for the rim.
        std::vector<std::pair<double, double>> pts;
        const double around = rng.range(0.25, 0.6) * (b % 2 ? 1 : -1);
        for (int k = 0; k <= 3; ++k) {
            const double t = a - around + around * k / 3.0;
            pts.push_back(
                {kCx + std::cos(t) * (kCrackFreeRadius + 2), kCy + std::sin(t) * (kCrackFreeRadius + 2)});
        }
        double x = pts.back().first, y = pts.back().second;
        const int steps = 4 + level;
        for (int s = 0; s < steps; ++s) {
            a += rng.range(-0.5, 0.5);
            const double d = reach / steps * rng.range(0.8, 1.3);
            x += std::cos(a) * d;
            y += std::sin(a) * d * 0.9;
            pts.push_back({x, y});
        }
        for (int pass = 0; pass < 3; ++pass) {
            cairo_new_path(cr);
            for (size_t i = 0; i < pts.size(); ++i) {
                const double ox = pass == 2 ? 0.8 : 0, oy = pass == 2 ? 1.0 : 0;
                if (i == 0)
                    cairo_move_to(cr, pts[i].first + ox, pts[i].second + oy);
                else
                    cairo_line_to(cr, pts[i].first + ox, pts[i].second + oy);
            }
            const double taper = 1.0 + level * 0.35;
            if (pass == 0) {
                cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 0.55);
                cairo_set_line_width(cr, 3.5 * taper);
            } else if (pass == 1) {
                cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.95);
                cairo_set_line_width(cr, 1.6 * taper);
            } else {
                cairo_set_source_rgba(cr, 1, 0.92, 0.78, 0.35);
                cairo_set_line_width(cr, 0.8);
            }
            cairo_stroke(cr);
        }
        // Side twigs.
        for (size_t i = 1; i + 1 < pts.size(); i += 2) {
            const double ta = a + (rng.unit() < 0.5 ? 1 : -1) * rng.range(0.6, 1.1);
            const double len = rng.range(6, 12 + level * 3);
            cairo_new_path(cr);
            cairo_move_to(cr, pts[i].first, pts[i].second);
            cairo_line_to(cr, pts[i].first + std::cos(ta) * len, pts[i].second + std::sin(ta) * len);
            cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.85);
            cairo_set_line_width(cr, 1.2 + level * 0.3);
            cairo_stroke(cr);
        }
    }
    if (level == 2) {
        // Chipped-out shards at the heaviest level.
        for (int i = 0; i < 5; ++i) {
            const double a = rng.range(0, 2 * M_PI), d = rng.range(kCrackFreeRadius + 4, 46);
            cairo_new_path(cr);
            blobPath(cr, rng, kCx + std::cos(a) * d, kCy + std::sin(a) * d * 0.85, rng.range(3, 6),
                     rng.range(2, 4), 5, 0.4);
            cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// A gold coin with a carved monkey-sun face; `dark` makes the black coin.
void coinFace(cairo_t* cr, double cx, double cy, double r, bool dark) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.05, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.15, 0.08, 0.02, dark ? 0.9 : 0.8);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.97, 0, 2 * M_PI);
    if (dark) {
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.35, 0.33, 0.38);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.12, 0.11, 0.14);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.04, 0.06);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        cairo_pattern_t* g = goldPattern(cx - r, cy - r, 2 * r, 2 * r);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    const RGB line = dark ? hex(0x050407) : kGoldDark;
    const RGB lit = dark ? hex(0x7A3CFF) : kGoldLight;
    // Rim rings and notches.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    set(cr, line, 0.9);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * r * 0.84, cy + std::sin(a) * r * 0.84);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.93, cy + std::sin(a) * r * 0.93);
        set(cr, line, 0.6);
        cairo_set_line_width(cr, r * 0.03);
        cairo_stroke(cr);
    }
    // Face: a temple glyph, sun rays around an eye.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + M_PI / 8;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * r * 0.38, cy + std::sin(a) * r * 0.38);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62);
        set(cr, line, 0.85);
        cairo_set_line_width(cr, r * 0.07);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.3, cy);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.22, cx + r * 0.1, cy - r * 0.22, cx + r * 0.3, cy);
    cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.22, cx - r * 0.1, cy + r * 0.22, cx - r * 0.3, cy);
    set(cr, line, 0.9);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.09, 0, 2 * M_PI);
    set(cr, dark ? lit : line);
    cairo_fill(cr);
    // Shine.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.9, M_PI * 1.05, M_PI * 1.45);
    set(cr, {1, 1, 1}, dark ? 0.25 : 0.6);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
}

// Pieces: the whole coin split along one jagged vertical (halves) or three jagged radii (thirds),
// each piece drawn where it lies in the whole coin, so the pieces of one kind put together make it.
void coinPiece(cairo_t* cr, int piece) {
    const double cx = 90, cy = 90, r = 84;
    auto jagged = [&](double a, double fromR, double toR, int steps, int seed) {
        Rng rng(seed);
        std::vector<std::pair<double, double>> p;
        for (int i = 0; i <= steps; ++i) {
            const double rr = fromR + (toR - fromR) * i / steps;
            const double j = (i == 0 || i == steps) ? 0 : rng.range(-0.09, 0.09);
            p.push_back({cx + std::cos(a + j) * rr, cy + std::sin(a + j) * rr});
        }
        return p;
    };
    cairo_save(cr);
    cairo_new_path(cr);
    if (piece == 0) {
        coinFace(cr, cx, cy, r, false);
        cairo_restore(cr);
        return;
    }
    if (piece <= 2) {
        // Halves: the cut runs top to bottom through the centre.
        auto upper = jagged(-M_PI / 2, 0, r + 10, 6, 41);
        auto lower = jagged(M_PI / 2, 0, r + 10, 6, 42);
        std::vector<std::pair<double, double>> cut(upper.rbegin(), upper.rend());
        cut.insert(cut.end(), lower.begin() + 1, lower.end());
        const double side = piece == 1 ? -1 : 1;  // 1 = left half, 2 = right half
        cairo_move_to(cr, cut[0].first, cut[0].second);
        for (auto& q : cut) cairo_line_to(cr, q.first, q.second);
        cairo_line_to(cr, cx + side * (r + 10), cy + r + 10);
        cairo_line_to(cr, cx + side * (r + 10), cy - r - 10);
        cairo_close_path(cr);
    } else {
        const int k = piece - 3;  // three 120-degree sectors starting at the top
        const double a0 = -M_PI / 2 + k * 2 * M_PI / 3, a1 = a0 + 2 * M_PI / 3;
        auto e0 = jagged(a0, 0, r + 10, 6, 50 + k);
        auto e1 = jagged(a1, 0, r + 10, 6, 50 + (k + 1) % 3);
        cairo_move_to(cr, cx, cy);
        for (auto& q : e0) cairo_line_to(cr, q.first, q.second);
        cairo_arc(cr, cx, cy, r + 10, a0, a1);
        for (auto it = e1.rbegin(); it != e1.rend(); ++it) cairo_line_to(cr, it->first, it->second);
        cairo_close_path(cr);
    }
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    coinFace(cr, cx, cy, r, false);
    cairo_restore(cr);
}

void gem(cairo_t* cr, int w, int h) {
    // Colourless (near white, grey facets) so the game's tint gives it any colour.
    const double cx = w / 2.0, top = 18, mid = 44, bot = h - 8.0, hw = w / 2.0 - 8;
    struct Facet {
        double pts[6];
        double tone;
    };
    const Facet facets[] = {
        {{cx - hw, mid, cx - hw * 0.55, top, cx - hw * 0.2, mid}, 0.95},
        {{cx - hw * 0.55, top, cx, top, cx - hw * 0.2, mid}, 1.0},
        {{cx, top, cx + hw * 0.2, mid, cx - hw * 0.2, mid}, 0.88},
        {{cx, top, cx + hw * 0.55, top, cx + hw * 0.2, mid}, 0.8},
        {{cx + hw * 0.55, top, cx + hw, mid, cx + hw * 0.2, mid}, 0.72},
        {{cx - hw, mid, cx - hw * 0.2, mid, cx, bot}, 0.82},
        {{cx - hw * 0.2, mid, cx + hw * 0.2, mid, cx, bot}, 0.7},
        {{cx + hw * 0.2, mid, cx + hw, mid, cx, bot}, 0.55},
    };
    cairo_new_path(cr);
    cairo_move_to(cr, cx - hw - 3, mid);
    cairo_line_to(cr, cx - hw * 0.55 - 2, top - 3);
    cairo_line_to(cr, cx + hw * 0.55 + 2, top - 3);
    cairo_line_to(cr, cx + hw + 3, mid);
    cairo_line_to(cr, cx, bot + 4);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.22, 0.9);
    cairo_fill(cr);
    for (const auto& f : facets) {
        cairo_new_path(cr);
        cairo_move_to(cr, f.pts[0], f.pts[1]);
        cairo_line_to(cr, f.pts[2], f.pts[3]);
        cairo_line_to(cr, f.pts[4], f.pts[5]);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, f.tone, f.tone, f.tone);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    sparkle(cr, cx - hw * 0.45, top + 8, 14, {1, 1, 1}, 0.95);
}

// The keys' cursor on the board: a gold ring around a hexagon the size of a tile, with a soft
// halo outside it, so it reads over a lit symbol, a coin and bare dirt alike. Centred in its
// picture as the tile is in its own, the ring hugs any tile it is put on.
void cursorRing(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double rx = kRx + 2, ry = kRy + 2;
    for (int i = 4; i >= 1; --i) {
        hexPath(cr, cx, cy, rx + i * 1.5, ry + i * 1.5);
        set(cr, kGoldLight, 0.10);
        cairo_set_line_width(cr, 3.0 * i);
        cairo_stroke(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    hexPath(cr, cx, cy, rx, ry);
    set(cr, kInk, 0.9);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = goldPattern(cx - rx, cy - ry, 2 * rx, 2 * ry);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    sparkle(cr, cx - rx * 0.5, cy - ry, 9, kGoldLight, 0.95);
    sparkle(cr, cx + rx, cy, 7, kGoldLight, 0.8);
}

}  // namespace

void registerTileArt(ArtRegistry& r) {
    r.add("cursor_ring.png", cursorRing);
    for (int v = 0; v < 4; ++v)
        r.add("tile_" + std::to_string(v) + ".png", [v](cairo_t* cr, int, int) { stoneTile(cr, v); });
    for (int v = 0; v < 5; ++v)
        r.add("dirt_" + std::to_string(v) + ".png", [v](cairo_t* cr, int, int) { dirtTile(cr, v); });
    for (int t = 0; t < 5; ++t)
        for (int k = 0; k < 4; ++k)
            r.add("glow_" + std::to_string(t) + std::to_string(k) + ".png",
                  [t, k](cairo_t* cr, int, int) { glowTile(cr, t, k); });
    for (int l = 0; l < 3; ++l)
        r.add("crack_" + std::to_string(l) + ".png", [l](cairo_t* cr, int, int) { crackTile(cr, l); });
    for (int p = 0; p < 6; ++p)
        r.add("coin_0" + std::to_string(p) + ".png", [p](cairo_t* cr, int, int) { coinPiece(cr, p); });
    r.add("coin_full.png",
          [](cairo_t* cr, int w, int h) { coinFace(cr, w / 2.0, h / 2.0, w / 2.0 - 6, false); });
    r.add("Bad_Coin.png",
          [](cairo_t* cr, int w, int h) { coinFace(cr, w / 2.0, h / 2.0, w / 2.0 - 6, true); });
    r.add("Colorless_Gem.png", gem);
}

}  // namespace artgen
