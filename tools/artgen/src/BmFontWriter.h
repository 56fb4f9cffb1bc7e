#pragma once
// Renders a bitmap font from an installed font family with pango + cairo and writes it in the
// BMFont text format (info, common, page, chars, char, kernings, kerning lines) with one page.
// Glyphs are filled with a vertical gold ramp and ringed by a dark outline of `outline` pixels.
#include <optional>
#include <string>

#include "Image.h"

namespace artgen {

struct BmFontStyle {
    std::string family;                     // fontconfig family, e.g. "Leckerli One"
    int pixelSize = 96;                     // em size in pixels
    int outline = 6;                        // outline width in pixels, also the glyph padding
    double top[3] = {1.0, 0.93, 0.55};      // fill colour at the top of a glyph (RGB 0..1)
    double bottom[3] = {0.85, 0.55, 0.12};  // fill colour at the baseline
    double edge[3] = {0.25, 0.13, 0.04};    // outline colour
};

struct BmFont {
    std::string fntText;  // the .fnt file
    Image page;           // its single page image
    int glyphCount = 0;
    int kerningCount = 0;
};

class BmFontWriter {
  public:
    // Characters 32..126. `pageFile` is the page's file name written into the .fnt.
    static std::optional<BmFont> render(const BmFontStyle& style, const std::string& faceName,
                                        const std::string& pageFile, std::string& error);
};

}  // namespace artgen
