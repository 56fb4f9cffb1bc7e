// Whole screens and their plain layers: options, credits (and the tall stone carrying the credits
// text), the idol room, the game-over backdrop and vine sign, the studio logo, the Monkey's note
// and the flat fills.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArtRegistry.h"
#include "CreditsLayout.h"
#include "Paint.h"
#include "art/IdolNiches.h"

namespace artgen {

using namespace paint;

namespace {

// optionsBackground, creditsBackground and idolRoom lay themselves out on these values and ignore
// the size they are handed, so their pictures have to be 768 x 1024 to be filled correctly.
// optionsComfortBackground also uses H as the height of the wall above it.
constexpr double W = 768, H = 1024;
// The band, its bevel and the shadow line under it all take their height from here. It has to stay
// tall enough to hold the line the game writes 32 points down.
constexpr double kCreditsLintelHeight = 60;

// Clear within 250 of the screen centre, then darkening to `strength` at 760. A screen corner is
// 640 away, so it gets (640 - 250) / 510 = 0.76 of the strength: about 0.46 when 0.6 is passed. It
// paints over whatever is already there, so things meant to stay bright, such as torches and dust,
// are drawn after it.
void vignette(cairo_t* cr, double strength) {
    cairo_pattern_t* v = cairo_pattern_create_radial(W / 2, H / 2, 250, W / 2, H / 2, 760);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.04, 0.02, 0.03, strength);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

// (x, y) is the top of the handle, where the flame starts: the handle runs 46 down from it and the
// flame 42 up. The glow goes first so that it lies behind both.
void torch(cairo_t* cr, double x, double y) {
    glow(cr, x, y - 20, 120, {1, 0.6, 0.25}, 0.35);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 10, y);
    cairo_line_to(cr, x + 10, y);
    cairo_line_to(cr, x + 5, y + 46);
    cairo_line_to(cr, x - 5, y + 46);
    cairo_close_path(cr);
    set(cr, hex(0x3A2412));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - 42);
    cairo_curve_to(cr, x + 16, y - 20, x + 12, y, x, y);
    cairo_curve_to(cr, x - 12, y, x - 16, y - 20, x, y - 42);
    set(cr, hex(0xFFB347));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - 26);
    cairo_curve_to(cr, x + 7, y - 12, x + 5, y - 2, x, y - 2);
    cairo_curve_to(cr, x - 5, y - 2, x - 7, y - 12, x, y - 26);
    set(cr, hex(0xFFF2B0));
    cairo_fill(cr);
}

// The shadow is the same shape moved 5 right and 10 down, so leave that much room beyond the box.
// The gold line sits 18 inside the edge, with a smaller corner radius to suit the smaller box.
void carvedPanel(cairo_t* cr, Rng& rng, double x, double y, double w, double h) {
    cairo_new_path(cr);
    roundRect(cr, x + 5, y + 10, w, h, 24);
    set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundRect(cr, x, y, w, h, 24);
    stoneFill(cr, rng, x, y, w, h, hex(0xA88E6E));
    bevel(cr, 5, x, y, w, h);
    cairo_new_path(cr);
    roundRect(cr, x + 18, y + 18, w - 36, h - 36, 14);
    set(cr, kGoldDark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Slots for the two sliders (y down 226 and 480) and their captions above them.
void optionsBackground(cairo_t* cr, int, int) {
    Rng rng(1300);
    blocks(cr, rng, 0, 0, W, H, 96, 50, hex(0x7A6048));
    vignette(cr, 0.6);
    torch(cr, 70, 300);
    torch(cr, W - 70, 300);
    carvedPanel(cr, rng, 84, 96, W - 168, 470);
    // Each slot is 72 high with corner radius 36, half its height, which makes the ends full half
    // circles. The slots run from x = 164 to 604, inside the panel's 84 to 684.
    for (double sy : {226.0, 480.0}) {
        cairo_new_path(cr);
        roundRect(cr, 164, sy - 36, W - 328, 72, 36);
        set(cr, {0.1, 0.05, 0.02}, 0.35);
        cairo_fill(cr);
    }
    TextStyle ts;
    ts.size = 70;
    text(cr, "Options", W / 2, 60, ts);
    // The moss starts at y = 600, below the panel, which ends at 566 with its shadow reaching 576.
    for (int i = 0; i < 5; ++i) moss(cr, rng, rng.range(40, W - 40), rng.range(600, 1000), 30, 7);
}

// The wall below the options, where the screen scrolls to the comfort settings: the same bricks
// and shadow as Options_Background.png, carried on from its bottom edge (the same seed draws the
// same blocks, so the row cut by that edge continues here), with nothing on them but moss.
void optionsComfortBackground(cairo_t* cr, int, int h) {
    // Seed, block size and colour must stay equal to those in optionsBackground, and the blocks
    // must be the first thing drawn from this generator, or the two walls no longer meet.
    Rng rng(1300);
    cairo_save(cr);
    // Draws the whole wall from the top of the options screen and shifts it up by H, leaving the
    // part below that screen in view. With rows 50 high, the edge at 1024 cuts the row starting at
    // 1000, and its remaining 26 pixels open this picture.
    cairo_translate(cr, 0, -H);
    blocks(cr, rng, 0, 0, W, H + h, 96, 50, hex(0x7A6048));
    // Still inside the shift, so the shadow keeps its centre on the options screen, 512 above this
    // picture. Down the middle it reaches full strength at y = 760 - 512 = 248 and holds it from
    // there.
    vignette(cr, 0.6);
    cairo_restore(cr);
    // A separate generator keeps the moss independent of how many numbers the wall has used. The
    // range below needs h to be more than 100.
    Rng mossRng(1303);
    for (int i = 0; i < 4; ++i)
        moss(cr, mossRng, mossRng.range(40, W - 40), mossRng.range(60, h - 40), 30, 7);
}

void creditsBackground(cairo_t* cr, int, int) {
    Rng rng(1301);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.18, 0.11, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.06, 0.04, 0.04);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Great columns receding into the dark hall.
    for (int c = 0; c < 6; ++c) {
        // Three columns from each side, mirrored: left edges at 10, 80 and 150, then 698, 628 and
        // 558. The hall between 210 and 558 stays open. The `c % 3` below gives mirrored columns
        // the same shade, from 0.5 at the outside to 0.74 at the inside.
        const double x = c < 3 ? 10 + c * 70 : W - 10 - (c - 3) * 70 - 60;
        const double shadeK = 0.5 + 0.12 * (c % 3);
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 0, 60, H);
        stoneFill(cr, rng, x, 0, 60, H, shade(hex(0x8C7458), shadeK));
        cairo_new_path(cr);
    }
    vignette(cr, 0.75);
    for (int i = 0; i < 40; ++i)
        glow(cr, rng.range(0, W), rng.range(0, H), rng.range(2, 4), {1, 0.9, 0.7}, 0.5);
    // A pale lintel across the top: the game writes its dark teal audio-engine line on it (centred,
    // 32 points below the top), which the dark hall alone would swallow.
    cairo_new_path(cr);
    // Painted after the vignette, which would otherwise darken the band the text depends on.
    cairo_rectangle(cr, 0, 0, W, kCreditsLintelHeight);
    stoneFill(cr, rng, 0, 0, W, kCreditsLintelHeight, hex(0xEADCC2));
    bevel(cr, 3, 0, 0, W, kCreditsLintelHeight);
    cairo_new_path(cr);
    // A 3 wide line centred 1.5 below the band covers y = 60 to 63, so it touches the lintel
    // without overlapping it.
    cairo_move_to(cr, 0, kCreditsLintelHeight + 1.5);
    cairo_line_to(cr, W, kCreditsLintelHeight + 1.5);
    set(cr, {0, 0, 0}, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The tall stone that rises through the credits screen, carrying the credits.
void creditsStone(cairo_t* cr, int w, int h) {
    // The stone follows the picture's size, with 140 left free on each side for the vine and moss
    // to spill into.
    Rng rng(1302);
    cairo_new_path(cr);
    roundRect(cr, 140, 0, w - 280, h, 40);
    stoneFill(cr, rng, 140, 0, w - 280, h, hex(0xB09372));
    bevel(cr, 6, 140, 0, w - 280, h);
    cairo_new_path(cr);
    roundRect(cr, 170, 30, w - 340, h - 60, 24);
    set(cr, kGoldDark);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 10; ++i) moss(cr, rng, i % 2 ? 160 : w - 160, rng.range(40, h - 40), 30, 6);
    // These points are fixed and do not follow h, so a change of the picture's height calls for
    // new ones. The first lies above the top edge so that the vine enters from outside.
    vine(cr, rng, {{130, -10}, {170, 300}, {150, 700}, {180, 1100}, {150, 1610}}, 6, 30, 32);
    TextStyle title;
    TextStyle head;
    head.outlineWidth = 3;
    head.shadow = 2;
    TextStyle body;
    body.fill = hex(0xFFF4DC);
    body.fillBottom = hex(0xF0DDB8);
    body.outlineWidth = 3;
    body.shadow = 2;
    std::vector<CreditLine> lines = creditsText();
    std::string error;
    // The loop below relies on the size, width, top and bottom of each line, so the layout has to
    // succeed first. If it fails, its message is thrown and no credits are drawn.
    if (!layoutCredits(lines, error)) throw std::runtime_error(error);
    for (const CreditLine& l : lines) {
        // A kind that is neither Title nor Body gets the head style. The style is copied for each
        // line because its size is then replaced by the laid-out one.
        TextStyle style = l.kind == CreditKind::Title ? title : l.kind == CreditKind::Body ? body : head;
        style.size = l.size;
        text(cr, l.text, w / 2.0, (l.top + l.bottom) / 2, style);
        if (l.kind == CreditKind::Title)
            sparkle(cr, w / 2.0 + l.width / 2 + 30, l.top + 10, 18, kGoldLight, 1);
    }
}

// Niches behind the ten idols, where the room places them (IdolNiches.h).
void idolRoom(cairo_t* cr, int, int) {
    Rng rng(1303);
    blocks(cr, rng, 0, 0, W, H, 80, 44, hex(0x6E5440));
    vignette(cr, 0.55);
    const double r = kNicheHalfWidth;
    // Placed one radius below the arch's top, so that the half circle's highest point lands
    // exactly on kNicheArchTop. The niche heights are offsets from the idol's centre.
    const double archCentre = kNicheArchTop + r;
    for (const IdolNiche& n : kIdolNicheCentres) {
        const double x = n.x, y = n.y;
        cairo_new_path(cr);
        cairo_move_to(cr, x - r, y + kNicheLedgeTop);
        cairo_line_to(cr, x - r, y + archCentre);
        // With y down, going from pi to 2 pi passes over the top, from the left wall to the right
        // one.
        cairo_arc(cr, x, y + archCentre, r, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + r, y + kNicheLedgeTop);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y + kNicheArchTop, 0, y + kNicheLedgeTop);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.08, 0.05, 0.04);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.22, 0.15, 0.1);
        cairo_set_source(cr, g);
        // The path is kept for the gold rim. That stroke is centred on it, so half of kNicheRim
        // lies outside the niche; the ledge, drawn later, covers the outer half along the bottom.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_pattern_t* rim = goldPattern(x - r, y + kNicheArchTop, 2 * r, kNicheLedgeTop - kNicheArchTop);
        cairo_set_source(cr, rim);
        cairo_set_line_width(cr, kNicheRim);
        cairo_stroke(cr);
        cairo_pattern_destroy(rim);
        glow(cr, x, y + 10, 64, {1, 0.8, 0.5}, 0.12);
        const double lw = 2 * kNicheLedgeHalfWidth, lh = kNicheLedgeBottom - kNicheLedgeTop;
        cairo_new_path(cr);
        cairo_rectangle(cr, x - kNicheLedgeHalfWidth, y + kNicheLedgeTop, lw, lh);
        stoneFill(cr, rng, x - kNicheLedgeHalfWidth, y + kNicheLedgeTop, lw, lh, kStoneLight);
        bevel(cr, 2, x - kNicheLedgeHalfWidth, y + kNicheLedgeTop, lw, lh);
    }
    // Between the top gold piles and the middle ones, clear of the gold note in the top-left corner.
    torch(cr, 110, 330);
    torch(cr, W - 110, 330);
    // The floor.
    cairo_new_path(cr);
    // The floor is translucent, so wall and niches already painted below y = 700 show through
    // darkened. The title comes afterwards to keep its full colour.
    cairo_rectangle(cr, 0, 700, W, H - 700);
    cairo_pattern_t* f = cairo_pattern_create_linear(0, 700, 0, H);
    cairo_pattern_add_color_stop_rgba(f, 0, 0.1, 0.06, 0.04, 0.55);
    cairo_pattern_add_color_stop_rgba(f, 1, 0.05, 0.03, 0.02, 0.85);
    cairo_set_source(cr, f);
    cairo_fill(cr);
    cairo_pattern_destroy(f);
    TextStyle ts;
    ts.size = 54;
    text(cr, "Relics", W / 2, 700, ts);
}

// A translucent layer that dims what lies behind it. On an empty picture the centre has alpha
// 0.55; at a corner the vignette adds 0.38, giving 1 - 0.45 x 0.62 = 0.72.
void backdrop(cairo_t* cr, int, int) {
    cairo_set_source_rgba(cr, 0.02, 0.01, 0.02, 0.55);
    cairo_paint(cr);
    vignette(cr, 0.5);
}

// Opaque grey over the whole picture, with v from 0 (black) to 1 (white).
void fill(cairo_t* cr, double v) {
    cairo_set_source_rgb(cr, v, v, v);
    cairo_paint(cr);
}

// "Game Over" on a stone sign hanging from two vines; it drops from above onto the screen centre.
void gameOverVine(cairo_t* cr, int w, int h) {
    Rng rng(1304);
    const double sy = h / 2.0;
    for (int s = -1; s <= 1; s += 2) {
        std::vector<std::pair<double, double>> pts;
        // The last point (k = 8) is at y = sy - 70, which is 20 below the sign's top edge. Since
        // the sign is drawn after the vines, it hides their ends, and the gold pins at the same
        // height go on top.
        for (int k = 0; k <= 8; ++k)
            pts.push_back({w / 2.0 + s * 200 + std::sin(k * 1.3) * 10, -10 + (sy - 60) * k / 8.0});
        vine(cr, rng, pts, 8, 24, 30);
    }
    carvedPanel(cr, rng, w / 2.0 - 270, sy - 90, 540, 190);
    TextStyle ts;
    ts.size = 92;
    ts.fill = hex(0xFFD6B0);
    ts.fillBottom = hex(0xE06A3A);
    text(cr, "Game Over", w / 2.0, sy, ts);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2.0 + s * 200, sy - 70, 10, 0, 2 * M_PI);
        cairo_pattern_t* g = goldPattern(w / 2.0 + s * 200 - 10, sy - 80, 20, 20);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

// The eye hangs from the top (centre at y = 100) and the name from the bottom (h - 70), so a
// different height changes the gap between them.
void logo(cairo_t* cr, int w, int h) {
    // The studio's mark: a lynx's eye in a gold ring above the name.
    const double cx = w / 2.0, cy = 100;
    glow(cr, cx, cy, 110, {1, 0.75, 0.35}, 0.25);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 62, 0, 2 * M_PI);
    cairo_pattern_t* g = goldPattern(cx - 62, cy - 62, 124, 124);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    // The two ears are mirrored by s and painted over the ring, their bases overlapping it.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * 30, cy - 44);
        cairo_line_to(cr, cx + s * 44, cy - 86);
        cairo_line_to(cr, cx + s * 10, cy - 56);
        cairo_close_path(cr);
        set(cr, kGold);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 40, cy);
    cairo_curve_to(cr, cx - 14, cy - 30, cx + 14, cy - 30, cx + 40, cy);
    cairo_curve_to(cr, cx + 14, cy + 30, cx - 14, cy + 30, cx - 40, cy);
    set(cr, hex(0x9FE870));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The scale turns a unit circle into a slit pupil 12 wide and 40 high. It is undone before the
    // fill, and the path keeps its stretched shape.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 6, 20);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, kInk);
    cairo_fill(cr);
    TextStyle ts;
    ts.size = 76;
    ts.shadow = 0;
    text(cr, "Talvesk", cx, h - 70, ts);
}

// A torn parchment note pinned in the Monkey's niche; the room cuts (46, 15, 160, 100) out of it
// and writes the level number at about (x + w / 2.66) of that cut.
void monkeyNote(cairo_t* cr, int, int) {
    Rng rng(1305);
    const double x = 46, y = 15, w = 160, h = 100;
    cairo_new_path(cr);
    cairo_move_to(cr, x + 2, y + 4);
    // Points every 16 pixels, each moved by up to 2, make the torn edge. The top, right and bottom
    // offsets keep these points within the 160 x 100 cut; the left side has no loop and is closed
    // by a nearly straight line.
    for (double px = x; px < x + w; px += 16) cairo_line_to(cr, px, y + 2 + rng.range(-2, 2));
    cairo_line_to(cr, x + w - 2, y + 6);
    for (double py = y; py < y + h; py += 16) cairo_line_to(cr, x + w - 2 + rng.range(-2, 2), py);
    cairo_line_to(cr, x + w - 4, y + h - 2);
    for (double px = x + w; px > x; px -= 16) cairo_line_to(cr, px, y + h - 3 + rng.range(-2, 2));
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.92, 0.76);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.84, 0.72, 0.5);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, hex(0x8A6A40));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x + w / 2, y + 10, 5, 0, 2 * M_PI);
    set(cr, hex(0xB03A2E));
    cairo_fill(cr);
    // A little monkey face beside the number.
    const double mx = x + 118, my = y + 54;
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, mx + s * 17, my - 2, 8, 0, 2 * M_PI);
        set(cr, hex(0x8A5A2E));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, mx, my, 16, 0, 2 * M_PI);
    set(cr, hex(0x8A5A2E));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, mx, my + 5, 10, 0, 2 * M_PI);
    set(cr, hex(0xE8C090));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, mx + s * 6, my - 4, 2.2, 0, 2 * M_PI);
        set(cr, kInk);
        cairo_fill(cr);
    }
    TextStyle ts;
    ts.size = 16;
    // Equal top and bottom colours give a flat fill, and without outline or shadow the small word
    // reads as ink on paper.
    ts.fill = hex(0x663C1B);
    ts.fillBottom = hex(0x663C1B);
    ts.outlineWidth = 0;
    ts.shadow = 0;
    // Centred under the level number: 160 / 2.66 is about 60.
    text(cr, "Board", x + 60, y + 86, ts);
}

}  // namespace

// Ties each picture's file name to its painter. The names are keys, so spelling and case count, as
// in the capital extension of creditsStone.PNG. `fill` takes a grey value instead of a size, so it
// is wrapped in lambdas.
void registerScreenArt(ArtRegistry& r) {
    r.add("Options_Background.png", optionsBackground);
    r.add("Options_Comfort.png", optionsComfortBackground);
    r.add("credits_SD.png", creditsBackground);
    r.add("creditsStone.PNG", creditsStone);
    r.add("Idol_room.png", idolRoom);
    r.add("bg.png", backdrop);
    r.add("bg_white.png", [](cairo_t* cr, int, int) { fill(cr, 1); });
    r.add("blackFill.png", [](cairo_t* cr, int, int) { fill(cr, 0); });
    r.add("gameOverVine.png", gameOverVine);
    r.add("Talvesk.png", logo);
    r.add("Monkey_Note.png", monkeyNote);
}

}  // namespace artgen
