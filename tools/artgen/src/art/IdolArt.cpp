// The ten idols, each a carved animal on a plinth: a coloured version (the owned relic, in its own
// precious material) and a dark version (unfound: the same carving in unlit stone), so the two
// read as one statue. Pictures are 220 x 280; the idol room shows them at 0.5 and opens one at 1.75.
#include <cmath>
#include <functional>
#include <string>

#include "ArtRegistry.h"
#include "Paint.h"

namespace artgen {

using namespace paint;

namespace {

// The first three colours are the top, middle and bottom of the gradient in carve. The eye colour
// is also used for the peacock's tail spots and crest. eyeGlow is the strength handed to glow, and
// 0 switches the glow off.
struct Material {
    RGB light, base, dark, eye;
    double eyeGlow;
};

// Serves as both plinth and animal in the dark version; the zero glow keeps its eyes unlit.
const Material kDarkStone{hex(0x6A6058), hex(0x45403A), hex(0x24201C), hex(0x1A1714), 0};

// Fills the current path with the material, lit from the top left, with a dark outline.
void carve(cairo_t* cr, const Material& m, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, m.light.r, m.light.g, m.light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, m.base.r, m.base.g, m.base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, m.dark.r, m.dark.g, m.dark.b);
    cairo_set_source(cr, g);
    // The path must survive the fill, because the outline is stroked along it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, shade(m.dark, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Replaces the current path with an ellipse, ready for carve or a plain fill. Both radii must be
// nonzero, since a zero scale puts the cairo context into an error state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Undoes the scale before the caller strokes; otherwise the outline would be stretched along
    // with the ellipse.
    cairo_restore(cr);
}

// Here gap is the distance from the centre line to each eye, not between the two: 22 round x 110
// puts them at 88 and 132.
void eyes(cairo_t* cr, const Material& m, double cx, double cy, double gap, double r) {
    for (int s = -1; s <= 1; s += 2) {
        // The halo goes under the eye so that the eye's edge stays crisp.
        if (m.eyeGlow > 0) glow(cr, cx + s * gap, cy, r * 3, m.eye, m.eyeGlow);
        ellipse(cr, cx + s * gap, cy, r, r * 0.8);
        set(cr, m.eye);
        cairo_fill(cr);
    }
}

// Sets the ground for all the animals: the plinth is centred on x 110 and its top edge lies at y
// 226, which is where the figures have to end.
void plinth(cairo_t* cr, const Material& stone) {
    cairo_new_path(cr);
    roundRect(cr, 30, 236, 160, 40, 6);
    carve(cr, stone, 236, 276);
    cairo_new_path(cr);
    // The cap slab reaches down to 242, 6 pixels over the block below, and is drawn second to hide
    // the joint.
    roundRect(cr, 44, 226, 132, 16, 4);
    carve(cr, stone, 226, 242);
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        // Five studs at x 56, 83, 110, 137 and 164, symmetrical about the centre line.
        cairo_arc(cr, 56 + i * 27, 256, 4, 0, 2 * M_PI);
        set(cr, shade(stone.dark, 0.7), 0.8);
        cairo_fill(cr);
    }
}

// Like the other animals, it is painted back to front in fixed canvas coordinates. A loop over s =
// -1 and 1 mirrors a part about x 110, so the ears land at 44 and 176.
void monkey(cairo_t* cr, const Material& m) {
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, 110 + s * 66, 118, 26, 30);
        carve(cr, m, 88, 148);
        ellipse(cr, 110 + s * 66, 118, 13, 16);
        set(cr, shade(m.base, 0.7));
        cairo_fill(cr);
    }
    ellipse(cr, 110, 120, 62, 70);
    carve(cr, m, 50, 190);
    ellipse(cr, 110, 150, 40, 32);  // muzzle
    // Shifts the shades one step lighter, with the base colour in the dark slot, so the muzzle
    // stands out from the head in whatever material is given.
    carve(cr, {shade(m.light, 1.15), shade(m.base, 1.1), m.base, m.eye, 0}, 118, 182);
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 104);
    cairo_curve_to(cr, 80, 80, 140, 80, 156, 104);
    set(cr, shade(m.dark, 0.7));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    eyes(cr, m, 110, 112, 22, 9);
    cairo_new_path(cr);
    // With y pointing down, angles between 0 and π lie below the centre, so this arc curves as a
    // smile.
    cairo_arc(cr, 110, 152, 20, 0.2 * M_PI, 0.8 * M_PI);
    set(cr, shade(m.dark, 0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, 110 + s * 7, 140, 3, 4);
        set(cr, shade(m.dark, 0.6));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // Drawn last to cover the chin at y 190, and runs 2 pixels past the plinth's top edge so no
    // gap shows.
    roundRect(cr, 74, 188, 72, 40, 14);  // shoulders
    carve(cr, m, 188, 228);
}

void bat(cairo_t* cr, const Material& m) {
    cairo_new_path(cr);
    cairo_move_to(cr, 110, 110);
    for (int s = -1; s <= 1; s += 2) {
        // Each wing is its own closed subpath on its own side of x 110, and one carve below shades
        // the pair together.
        cairo_move_to(cr, 110, 110);
        cairo_curve_to(cr, 110 + s * 40, 70, 110 + s * 90, 60, 110 + s * 104, 90);
        cairo_curve_to(cr, 110 + s * 92, 120, 110 + s * 96, 150, 110 + s * 100, 180);
        cairo_curve_to(cr, 110 + s * 80, 160, 110 + s * 66, 170, 110 + s * 56, 192);
        cairo_curve_to(cr, 110 + s * 44, 170, 110 + s * 30, 176, 110 + s * 20, 200);
        cairo_line_to(cr, 110, 170);
        cairo_close_path(cr);
    }
    carve(cr, m, 60, 200);
    for (int s = -1; s <= 1; s += 2)
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, 110 + s * 24, 116);
            // The wing bones end at heights 186, 174 and 122: the last is 186 - 24 - 40, lifted by
            // the extra 40 to follow the wing up towards its tip.
            cairo_line_to(cr, 110 + s * (56 + k * 22), 186 - k * 12 - (k == 2 ? 40 : 0));
            set(cr, shade(m.dark, 0.8), 0.7);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    // The body comes after the wings to cover the seam where they meet.
    ellipse(cr, 110, 150, 26, 52);
    carve(cr, m, 98, 202);
    cairo_new_path(cr);
    // Both ears are one outline joined at y 92; the head drawn next covers the join.
    cairo_move_to(cr, 88, 104);
    cairo_line_to(cr, 84, 60);
    cairo_line_to(cr, 104, 92);
    cairo_line_to(cr, 116, 92);
    cairo_line_to(cr, 136, 60);
    cairo_line_to(cr, 132, 104);
    cairo_close_path(cr);
    carve(cr, m, 60, 104);
    ellipse(cr, 110, 112, 26, 24);
    carve(cr, m, 88, 136);
    eyes(cr, m, 110, 110, 10, 5);
    for (int s = -1; s <= 1; s += 2) {
        // Small fangs in a fixed white. The dark version relies on the final pass in idol to tone
        // down such fixed colours.
        cairo_move_to(cr, 110 + s * 6, 124);
        cairo_line_to(cr, 110 + s * 4, 132);
        cairo_line_to(cr, 110 + s * 2, 124);
        set(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    }
}

void cat(cairo_t* cr, const Material& m) {
    // A seated temple cat, tall and upright, tail curled round the feet.
    cairo_new_path(cr);
    // The tail comes before the body, which then overlaps its root.
    cairo_move_to(cr, 150, 226);
    cairo_curve_to(cr, 190, 226, 196, 190, 176, 176);
    set(cr, shade(m.dark, 0.6));
    cairo_set_line_width(cr, 14);
    // The round cap stays set on the context, so the whiskers and the collar further down get
    // round ends too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The same curve is stroked twice, 14 wide in the dark shade and then 9 in the base colour,
    // leaving a border of 2.5 on each side.
    cairo_stroke_preserve(cr);
    set(cr, m.base);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 228);
    cairo_curve_to(cr, 68, 180, 78, 126, 96, 100);
    cairo_line_to(cr, 124, 100);
    cairo_curve_to(cr, 146, 130, 156, 190, 142, 228);
    cairo_close_path(cr);
    carve(cr, m, 100, 228);
    cairo_new_path(cr);
    cairo_move_to(cr, 84, 82);
    cairo_line_to(cr, 80, 30);
    cairo_line_to(cr, 104, 56);
    cairo_line_to(cr, 118, 56);
    cairo_line_to(cr, 142, 30);
    cairo_line_to(cr, 138, 82);
    cairo_close_path(cr);
    carve(cr, m, 30, 82);
    // Drawn over the ears and the neck, so their straight lower and upper edges disappear behind
    // the head.
    ellipse(cr, 111, 84, 32, 30);
    carve(cr, m, 54, 114);
    eyes(cr, m, 111, 80, 13, 6);
    cairo_new_path(cr);
    cairo_move_to(cr, 106, 94);
    cairo_line_to(cr, 116, 94);
    cairo_line_to(cr, 111, 100);
    cairo_close_path(cr);
    set(cr, shade(m.dark, 0.6));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2)
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, 111 + s * 10, 98 + k * 4);
            // The upper whisker rises from 98 to 94 and the lower one stays level at 102, which
            // fans them out.
            cairo_line_to(cr, 111 + s * 34, 94 + k * 8);
            set(cr, shade(m.light, 1.2), 0.8);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    // A collar with a jewel.
    cairo_new_path(cr);
    // The lower quarter of a circle. Its ends lie at about y 114, level with the bottom of the
    // head, and its lowest point at 124, so it hangs just under the chin.
    cairo_arc(cr, 111, 90, 34, 0.25 * M_PI, 0.75 * M_PI);
    set(cr, kGold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void snake(cairo_t* cr, const Material& m) {
    // A cobra rising from its coils with the hood spread.
    for (int k = 0; k < 3; ++k) {
        // Each coil is 18 higher and 16 narrower each side than the one before: half widths 74, 58
        // and 42. Going upwards lets every coil rest on the one below.
        ellipse(cr, 110, 214 - k * 18, 74 - k * 16, 16);
        carve(cr, m, 196 - k * 18, 232 - k * 18);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 96, 180);
    cairo_curve_to(cr, 90, 150, 96, 130, 100, 110);
    cairo_line_to(cr, 120, 110);
    cairo_curve_to(cr, 124, 130, 130, 150, 124, 180);
    cairo_close_path(cr);
    carve(cr, m, 110, 180);
    cairo_new_path(cr);
    // The hood is drawn over the top of the neck, and the head later over the hood, so the layers
    // read from back to front.
    cairo_move_to(cr, 110, 40);
    cairo_curve_to(cr, 160, 44, 170, 110, 124, 136);
    cairo_line_to(cr, 96, 136);
    cairo_curve_to(cr, 50, 110, 60, 44, 110, 40);
    cairo_close_path(cr);
    carve(cr, m, 40, 136);
    // Hood markings.
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, 110 + s * 22, 92, 8, 12);
        set(cr, shade(m.dark, 0.8), 0.8);
        cairo_fill(cr);
    }
    ellipse(cr, 110, 68, 20, 24);
    carve(cr, m, 44, 92);
    eyes(cr, m, 110, 62, 9, 4);
    // The tongue is one path with two pieces: the stem with its left fork, then the right fork
    // from the same point at y 104. A single stroke paints both.
    cairo_move_to(cr, 110, 90);
    cairo_line_to(cr, 110, 104);
    cairo_line_to(cr, 104, 110);
    cairo_move_to(cr, 110, 104);
    cairo_line_to(cr, 116, 110);
    set(cr, hex(0xC0392B));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void eagle(cairo_t* cr, const Material& m) {
    // Wings raised, head turned in profile with a hooked beak.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 110 + s * 16, 150);
        cairo_curve_to(cr, 110 + s * 50, 120, 110 + s * 80, 70, 110 + s * 100, 30);
        // Steps down the feather tips from the wing's point. The extra 8 on odd steps gives
        // heights 60, 94, 112, 146 and 164, so gaps of 34 and 18 alternate and the edge looks
        // ragged.
        for (int f = 0; f < 5; ++f) cairo_line_to(cr, 110 + s * (100 - f * 8), 60 + f * 26 + (f % 2) * 8);
        cairo_line_to(cr, 110 + s * 30, 196);
        cairo_close_path(cr);
        carve(cr, m, 30, 196);
    }
    ellipse(cr, 110, 160, 34, 58);
    carve(cr, m, 102, 218);
    for (int r = 0; r < 4; ++r)
        for (int c = -1; c <= 1; ++c) {
            cairo_new_path(cr);
            // Lower half circles in four rows of three suggest breast feathers.
            cairo_arc(cr, 110 + c * 14, 140 + r * 16, 7, 0, M_PI);
            set(cr, shade(m.dark, 0.9), 0.6);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    ellipse(cr, 110, 92, 26, 28);
    // A paler head made from the body's own shades, with the light colour in the place of the
    // base.
    carve(cr, {shade(m.light, 1.3), shade(m.light, 1.1), m.base, m.eye, 0}, 64, 120);
    cairo_new_path(cr);
    cairo_move_to(cr, 126, 86);
    cairo_curve_to(cr, 150, 84, 156, 100, 146, 116);
    cairo_curve_to(cr, 142, 104, 134, 102, 124, 104);
    cairo_close_path(cr);
    // The beak has fixed colours that ignore the material passed in, so here too the unfound
    // version depends on the draining pass in idol.
    carve(cr, {hex(0xFFE08A), hex(0xF2B33D), hex(0x9C6A16), m.eye, 0}, 84, 116);
    // Only one eye shows in profile, so eyes, which always draws a pair, is not used.
    ellipse(cr, 116, 86, 5, 5);
    set(cr, m.eye);
    cairo_fill(cr);
    // Unlike in eyes, the glow goes on top of the eye and tints it as well.
    if (m.eyeGlow > 0) glow(cr, 116, 86, 14, m.eye, m.eyeGlow);
}

void elephant(cairo_t* cr, const Material& m) {
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 110 + s * 30, 70);
        // The control points reach x 0 and 220, but the curve only gets about 91 from the centre
        // line, so the ears stay inside the picture.
        cairo_curve_to(cr, 110 + s * 110, 50, 110 + s * 110, 170, 110 + s * 40, 160);
        cairo_close_path(cr);
        carve(cr, m, 50, 170);
    }
    ellipse(cr, 110, 110, 46, 50);
    carve(cr, m, 60, 160);
    // Trunk curling up at the end.
    cairo_new_path(cr);
    cairo_move_to(cr, 96, 140);
    cairo_curve_to(cr, 94, 190, 100, 214, 124, 214);
    cairo_curve_to(cr, 140, 214, 142, 196, 132, 192);
    cairo_curve_to(cr, 126, 198, 116, 196, 116, 178);
    cairo_curve_to(cr, 116, 160, 122, 150, 124, 140);
    cairo_close_path(cr);
    carve(cr, m, 140, 214);
    for (int k = 0; k < 5; ++k) {
        // The left ends step by 11 and the right ends by 10, so the wrinkles tilt more the lower
        // they are: level at 150 for the first, 194 against 190 for the last.
        cairo_move_to(cr, 98, 150 + k * 11);
        cairo_line_to(cr, 118, 150 + k * 10);
        set(cr, shade(m.dark, 0.8), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        // Tusks are drawn after the trunk so that their roots lie over it and the face.
        cairo_move_to(cr, 110 + s * 18, 146);
        cairo_curve_to(cr, 110 + s * 26, 172, 110 + s * 40, 180, 110 + s * 52, 176);
        cairo_curve_to(cr, 110 + s * 38, 168, 110 + s * 30, 158, 110 + s * 28, 142);
        cairo_close_path(cr);
        carve(cr, {hex(0xFFFCF0), hex(0xF0E6CC), hex(0xB8A888), m.eye, 0}, 142, 180);
    }
    eyes(cr, m, 110, 106, 22, 6);
    // Headdress jewel.
    cairo_new_path(cr);
    // The jewel is a diamond centred on x 110, its fixed red independent of the material.
    cairo_move_to(cr, 110, 64);
    cairo_line_to(cr, 122, 80);
    cairo_line_to(cr, 110, 96);
    cairo_line_to(cr, 98, 80);
    cairo_close_path(cr);
    carve(cr, {hex(0xFF8A8A), hex(0xD62C2C), hex(0x7A1010), m.eye, 0}, 64, 96);
}

void gator(cairo_t* cr, const Material& m) {
    // Head on, the long snout pointing down the plinth, teeth along the jaw.
    cairo_new_path(cr);
    // Skull and snout are one closed outline, so no seam shows between them; the bumps, teeth and
    // scales are laid on top.
    cairo_move_to(cr, 60, 100);
    cairo_curve_to(cr, 60, 50, 160, 50, 160, 100);
    cairo_curve_to(cr, 160, 140, 142, 150, 138, 170);
    cairo_line_to(cr, 134, 214);
    cairo_curve_to(cr, 130, 228, 90, 228, 86, 214);
    cairo_line_to(cr, 82, 170);
    cairo_curve_to(cr, 78, 150, 60, 140, 60, 100);
    cairo_close_path(cr);
    carve(cr, m, 50, 226);
    for (int s = -1; s <= 1; s += 2) {
        // Brow bumps at x 80 and 140. The eyes call further down uses the same offset of 30 to set
        // the eyes on them, so the two must move together.
        ellipse(cr, 110 + s * 30, 74, 18, 16);
        carve(cr, m, 58, 90);
        for (int t = 0; t < 5; ++t) {
            // Five teeth on each side, 13 apart and 10 high, leaving 3 between them.
            cairo_move_to(cr, 110 + s * 24, 150 + t * 13);
            cairo_line_to(cr, 110 + s * 30, 156 + t * 13);
            cairo_line_to(cr, 110 + s * 23, 160 + t * 13);
            set(cr, {1, 0.98, 0.9});
            cairo_fill(cr);
        }
        ellipse(cr, 110 + s * 9, 206, 4, 3);
        set(cr, shade(m.dark, 0.6));
        cairo_fill(cr);
    }
    eyes(cr, m, 110, 72, 30, 7);
    for (int r = 0; r < 3; ++r)
        for (int c = -1; c <= 1; ++c) {
            cairo_new_path(cr);
            // Nine plates on a 3 by 3 grid, half transparent so the shading of the hide shows
            // through.
            roundRect(cr, 102 + c * 18, 100 + r * 16, 14, 10, 3);
            set(cr, shade(m.dark, 0.9), 0.5);
            cairo_fill(cr);
        }
}

void hippo(cairo_t* cr, const Material& m) {
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, 110 + s * 40, 56, 12, 14);
        carve(cr, m, 42, 70);
    }
    ellipse(cr, 110, 96, 56, 46);
    carve(cr, m, 50, 142);
    // The muzzle is wider than the head and drawn over it, overlapping between y 112 and 142,
    // which pushes it forward.
    ellipse(cr, 110, 166, 74, 54);
    carve(cr, m, 112, 220);
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, 110 + s * 28, 150, 11, 8);
        set(cr, shade(m.dark, 0.55));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 110 + s * 30, 196);
        cairo_line_to(cr, 110 + s * 36, 214);
        cairo_line_to(cr, 110 + s * 42, 194);
        set(cr, {1, 0.98, 0.9});
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // The mouth comes after the teeth, so its line crosses their roots and they seem to grow from
    // under the lip.
    cairo_move_to(cr, 56, 188);
    cairo_curve_to(cr, 90, 200, 130, 200, 164, 188);
    set(cr, shade(m.dark, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    eyes(cr, m, 110, 86, 26, 7);
}

void peacock(cairo_t* cr, const Material& m) {
    // The fan of tail feathers, each with an eye, behind a slender body.
    for (int f = 0; f < 9; ++f) {
        // Nine angles from 1.1π to 1.9π in steps of 0.1π. With y down these lie above the centre:
        // the fifth, at 1.5π, points straight up to (110, 50), and the first ends near (22, 133).
        const double a = M_PI * (1.1 + f * 0.8 / 8.0);
        const double ex = 110 + std::cos(a) * 92, ey = 170 + std::sin(a) * 120;
        cairo_new_path(cr);
        cairo_move_to(cr, 110, 176);
        cairo_line_to(cr, ex, ey);
        set(cr, shade(m.dark, 0.8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        ellipse(cr, ex, ey, 18, 22);
        // The gradient limits follow the feather, so each one is shaded from its own top to its
        // own bottom wherever it sits in the fan.
        carve(cr, m, ey - 22, ey + 22);
        ellipse(cr, ex, ey, 9, 11);
        set(cr, m.eye);
        cairo_fill(cr);
        ellipse(cr, ex, ey, 4, 5);
        set(cr, shade(m.dark, 0.5));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 96, 224);
    cairo_curve_to(cr, 80, 180, 96, 130, 104, 90);
    cairo_curve_to(cr, 100, 70, 120, 60, 126, 78);
    cairo_curve_to(cr, 128, 100, 116, 120, 126, 160);
    cairo_curve_to(cr, 134, 190, 128, 216, 124, 224);
    cairo_close_path(cr);
    // The body uses the material's lighter shades so that it separates from the fan behind it,
    // which has the plain ones.
    carve(cr, {shade(m.light, 1.2), m.light, m.base, m.eye, 0}, 70, 224);
    cairo_move_to(cr, 126, 76);
    cairo_line_to(cr, 140, 82);
    cairo_line_to(cr, 126, 86);
    set(cr, kGold);
    cairo_fill(cr);
    for (int c = 0; c < 3; ++c) {
        cairo_move_to(cr, 112, 68);
        // Three crest plumes spread from one point to x 104, 112 and 120, each finished with a dot
        // in the eye colour.
        cairo_line_to(cr, 104 + c * 8, 46);
        set(cr, shade(m.dark, 0.8));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, 104 + c * 8, 46, 4, 0, 2 * M_PI);
        set(cr, m.eye);
        cairo_fill(cr);
    }
    ellipse(cr, 118, 76, 3, 3);
    set(cr, kInk);
    cairo_fill(cr);
}

void wolf(cairo_t* cr, const Material& m) {
    // Head raised to howl: a long muzzle pointing up and right, ears back.
    cairo_new_path(cr);
    // The body goes first, because the head drawn later overlaps its shoulders.
    cairo_move_to(cr, 60, 226);
    cairo_curve_to(cr, 50, 170, 70, 130, 90, 110);
    cairo_line_to(cr, 150, 130);
    cairo_curve_to(cr, 168, 170, 170, 200, 160, 226);
    cairo_close_path(cr);
    carve(cr, m, 110, 226);
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, 84 + k * 16, 160 + k * 4);
        cairo_line_to(cr, 90 + k * 16, 186 + k * 4);
        set(cr, shade(m.dark, 0.8), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The ear is placed before the head so that its base is tucked behind the skull.
    cairo_move_to(cr, 82, 92);
    cairo_line_to(cr, 70, 40);
    cairo_line_to(cr, 104, 70);
    cairo_close_path(cr);
    carve(cr, m, 40, 92);
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 130);
    // Head and muzzle form one outline, with the snout's end between (170, 28) and (176, 40); the
    // nose below is placed on that end.
    cairo_curve_to(cr, 70, 90, 90, 64, 116, 66);
    cairo_line_to(cr, 170, 28);
    cairo_line_to(cr, 176, 40);
    cairo_line_to(cr, 150, 84);
    cairo_curve_to(cr, 160, 110, 140, 140, 110, 140);
    cairo_close_path(cr);
    carve(cr, m, 28, 140);
    cairo_new_path(cr);
    cairo_move_to(cr, 150, 60);
    cairo_line_to(cr, 166, 50);
    set(cr, hex(0x5A1A10));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipse(cr, 172, 32, 5, 5);
    set(cr, kInk);
    cairo_fill(cr);
    ellipse(cr, 112, 86, 6, 4);
    set(cr, m.eye);
    cairo_fill(cr);
    // As with the eagle, a single eye in profile, with the glow laid over it when the material has
    // one.
    if (m.eyeGlow > 0) glow(cr, 112, 86, 16, m.eye, m.eyeGlow);
}

// Ties a picture name to its drawing routine and colours. The routine draws only the animal; idol
// adds the plinth, the glow and the finish. The material applies to the coloured version alone.
struct IdolDef {
    const char* file;  // "Idol_X" without ".png"
    std::function<void(cairo_t*, const Material&)> carveAnimal;
    Material material;
};

// Lives for the whole run of the program, which matters because the functions registered below
// keep references to these entries. The last number of each material is its eye glow.
const IdolDef kIdols[] = {
    {"Idol_Monkey", monkey, {hex(0xFFF0A8), hex(0xE8B030), hex(0x8A5A10), hex(0x2AD4FF), 0.6}},
    {"Idol_Bat", bat, {hex(0xB69CE0), hex(0x6A4AA8), hex(0x2C1A50), hex(0xFF3030), 0.7}},
    {"Idol_Cat", cat, {hex(0x9FDCF5), hex(0x2A7FB0), hex(0x0E3A5A), hex(0x7CFF5A), 0.7}},
    {"Idol_Snake", snake, {hex(0xA8F0B0), hex(0x3AA860), hex(0x145A2C), hex(0xFFD23F), 0.7}},
    {"Idol_Eagle", eagle, {hex(0xF0D0A0), hex(0xB07840), hex(0x5A3410), hex(0xFFB020), 0.6}},
    {"Idol_Elephant", elephant, {hex(0xD8D4E0), hex(0x9890A8), hex(0x4A4458), hex(0x30B0FF), 0.5}},
    {"Idol_Gator", gator, {hex(0xC8E890), hex(0x6A9A2E), hex(0x2E4A10), hex(0xFFE040), 0.7}},
    {"Idol_Hippo", hippo, {hex(0xF0C0D0), hex(0xC07890), hex(0x6A3448), hex(0x40E0D0), 0.5}},
    {"Idol_Peackock", peacock, {hex(0x90E8F0), hex(0x1E90B0), hex(0x0C4058), hex(0x40D060), 0.0}},
    {"Idol_Wolf", wolf, {hex(0xE0E8F0), hex(0x90A0B0), hex(0x404C5A), hex(0x60C8FF), 0.8}},
};

// Paints in layers: halo, plinth, animal, then either the draining pass or the sparkles. The same
// carving routine serves both versions, and only the material differs, so a change to a shape
// shows in both.
void idol(cairo_t* cr, const IdolDef& def, bool dark) {
    const Material stone =
        dark ? kDarkStone : Material{hex(0xD8C3A0), hex(0xA88E6E), hex(0x5E4A38), hex(0), 0};
    // The halo has to come first to lie behind the statue.
    if (!dark) glow(cr, 110, 130, 110, def.material.light, 0.35);
    plinth(cr, stone);
    def.carveAnimal(cr, dark ? kDarkStone : def.material);
    if (dark) {
        // Unfound: no colour at all, not even the jewels, tusks and teeth.
        cairo_surface_t* target = cairo_get_target(cr);
        cairo_surface_flush(target);
        // Copies the picture so far, to serve as a mask while the target itself is being changed.
        // The size is read with the image surface calls, which return 0 for other kinds of
        // surface, so the target must be an image surface.
        cairo_surface_t* snapshot = cairo_surface_create_similar_image(
            target, CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(target),
            cairo_image_surface_get_height(target));
        cairo_t* copy = cairo_create(snapshot);
        cairo_set_source_surface(copy, target, 0, 0);
        cairo_paint(copy);
        cairo_destroy(copy);
        cairo_save(cr);
        // This operator keeps the hue and lightness underneath and takes the saturation of the
        // source. A grey source has none, so the colours turn to greys of the same lightness;
        // another grey than 0.3 would do the same.
        cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        // Masking with the copy limits the effect to what was drawn. Without it, the blend would
        // fill the transparent background with solid grey.
        cairo_mask_surface(cr, snapshot, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        // Darkens the greys and warms them slightly: 0.5 becomes 0.40, 0.38, 0.36. It has to
        // follow the saturation step, which would otherwise strip the tint again.
        cairo_set_source_rgb(cr, 0.8, 0.76, 0.72);
        cairo_mask_surface(cr, snapshot, 0, 0);
        // Puts the normal operator back, so later drawing on this context does not blend in
        // multiply mode.
        cairo_restore(cr);
        cairo_surface_destroy(snapshot);
    } else {
        // Highlights belong to the coloured version only and go on last, over the finished statue.
        sparkle(cr, 60, 60, 12, {1, 1, 1}, 0.9);
        sparkle(cr, 170, 150, 8, {1, 1, 1}, 0.7);
    }
}

}  // namespace

void registerIdolArt(ArtRegistry& r) {
    // Every entry yields two pictures, such as Idol_Bat.png and Idol_Bat_Dark.png.
    for (const auto& def : kIdols) {
        // Because def is a reference to an array element, capturing it by reference points at
        // kIdols itself and stays valid after the loop. Looping over copies instead would leave
        // the functions with dangling references.
        r.add(std::string(def.file) + ".png", [&def](cairo_t* cr, int, int) { idol(cr, def, false); });
        r.add(std::string(def.file) + "_Dark.png", [&def](cairo_t* cr, int, int) { idol(cr, def, true); });
    }
}

}  // namespace artgen
