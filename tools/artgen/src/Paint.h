#pragma once
// Drawing vocabulary shared by the painters: the temple palette, carved stone, moss, gold, glows,
// foliage and outlined display text. Every call draws with the context's current transform.
#include <cairo.h>

#include <string>
#include <vector>

#include "Rng.h"

namespace artgen::paint {

inline constexpr const char* kDisplayFont = "Leckerli One";

struct RGB {
    double r, g, b;
};
constexpr RGB hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
RGB mix(RGB a, RGB b, double t);
RGB shade(RGB c, double f);  // f > 1 lightens, f < 1 darkens
void set(cairo_t* cr, RGB c, double alpha = 1.0);

// Palette: warm carved stone at dusk, moss, gold.
inline constexpr RGB kStone = hex(0xA88E6E);
inline constexpr RGB kStoneDark = hex(0x5E4A38);
inline constexpr RGB kStoneLight = hex(0xD8C3A0);
inline constexpr RGB kMoss = hex(0x5E7A2E);
inline constexpr RGB kMossDark = hex(0x33461A);
inline constexpr RGB kGold = hex(0xF2C14E);
inline constexpr RGB kGoldDark = hex(0x9C6A16);
inline constexpr RGB kGoldLight = hex(0xFFF1B0);
inline constexpr RGB kInk = hex(0x2A1A0E);
inline constexpr RGB kLeaf = hex(0x4F8A2B);
inline constexpr RGB kLeafDark = hex(0x2C5318);

// Paths (no fill): flat-topped hexagon of half-width rx and half-height ry; rounded rectangle;
// a closed smooth blob through n jittered points on an ellipse.
void hexPath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void blobPath(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, int n, double jitter);

// Fills the current path with carved stone: a lit-from-top-left gradient of `base`, speckles,
// a few hairline veins and pits. Keeps the path.
void stoneFill(cairo_t* cr, Rng& rng, double x, double y, double w, double h, RGB base);
// Bevel: light on the upper-left edges and shadow on the lower-right of the current path.
void bevel(cairo_t* cr, double width, double x, double y, double w, double h);
// A wall of carved blocks bw x bh over the box, every other row shifted by half a block: each a
// darker joint, then a stone-filled and bevelled face of `base` varied a little.
void blocks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double bw, double bh, RGB base);
// Soft moss clumps around (cx, cy) with spread r.
void moss(cairo_t* cr, Rng& rng, double cx, double cy, double r, int clumps);
// A gold gradient over the box (for fills).
cairo_pattern_t* goldPattern(double x, double y, double w, double h);
// A disc of radius r filled with the gold gradient over its box, rimmed dark: the face of a coin
// or a medallion. Leaves no current path.
void goldDisc(cairo_t* cr, double cx, double cy, double r);
// The shadow a shape casts, drawn before the shape itself: the current path (normally the shape)
// and `path` moved by (dx, dy), filled together in black at `alpha`. Leaves no current path; the
// caller still owns `path`.
void castShadow(cairo_t* cr, const cairo_path_t* path, double dx, double dy, double alpha);
// Radial glow of `c`, fully `alpha` at the centre, clear at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, RGB c, double alpha);
// A leaf of length len at (x, y) pointing along angle (radians).
void leaf(cairo_t* cr, double x, double y, double angle, double len, RGB c);
// A hanging or climbing vine along points, with leaves every `leafStep` pixels.
void vine(cairo_t* cr, Rng& rng, const std::vector<std::pair<double, double>>& pts, double width,
          double leafStep, double leafLen);
// A little four-point twinkle.
void sparkle(cairo_t* cr, double x, double y, double r, RGB c, double alpha);

struct TextStyle {
    std::string family = kDisplayFont;
    double size = 48;  // pixels
    RGB fill = kGoldLight;
    RGB fillBottom = kGold;
    RGB outline = kInk;
    double outlineWidth = 4;
    double shadow = 3;  // drop shadow offset, 0 = none
    bool bold = false;
};
// Centred text (may hold '\n') whose box centre lands at (cx, cy). Returns the text's pixel width.
double text(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& style);

}  // namespace artgen::paint
