/*
 * Measures printable ASCII with one pango layout, packs a padded cell per character onto a page,
 * then draws the glyphs and writes the matching metrics as text. Measuring has to finish before
 * packing, since the packer needs the cell sizes, and packing before drawing, since the page takes
 * its size from the result. The glyph, item and placement lists share one index, which ties a
 * character to its cell. Both failures fill the error text, release the scratch context and return
 * nothing.
 */
#include "BmFontWriter.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SheetPacker.h"

namespace artgen {

namespace {

struct GlyphInfo {
    int code;
    PangoRectangle ink;  // pixels, relative to the layout's top left
    int advance;
};

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};

}  // namespace

// The family in the style selects the font; the face name and page file name are only written into
// the text.
std::optional<BmFont> BmFontWriter::render(const BmFontStyle& style, const std::string& faceName,
                                           const std::string& pageFile, std::string& error) {
    Image scratch(8, 8);
    cairo_t* cr = scratch.context();
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr));
    PangoFontDescription* desc = pango_font_description_from_string(style.family.c_str());
    pango_font_description_set_absolute_size(desc, style.pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);

    // The layout and both rectangles are reused, so a result must be read or copied before the
    // next call; the baseline below is that of "Hg".
    auto measure = [&](const std::string& text, PangoRectangle& ink, PangoRectangle& logical) {
        pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
        pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
    };

    PangoRectangle ink, logical;
    measure("Hg", ink, logical);
    const int lineHeight = logical.height;
    const int base = pango_layout_get_baseline(layout.get()) / PANGO_SCALE;
    if (lineHeight <= 0) {
        error = "font '" + style.family + "' yields no line height";
        cairo_destroy(cr);
        return std::nullopt;
    }

    // The extra pixel leaves room for the outline's soft edge: outline 6 gives pad 7, so ink of
    // 40x60 gets a cell of 54x74.
    const int pad = style.outline + 1;
    std::vector<GlyphInfo> glyphs;
    std::vector<PackItem> items;
    for (int code = 32; code <= 126; ++code) {
        const std::string s(1, static_cast<char>(code));
        measure(s, ink, logical);
        // A character without ink, such as the space, still gets an entry and a cell, so the lists
        // keep the same index.
        if (ink.width <= 0 || ink.height <= 0) ink = {0, base, 0, 0};
        glyphs.push_back({code, ink, logical.width});
        items.push_back({s, ink.width + 2 * pad, ink.height + 2 * pad});
    }
    // Kerning of letter and digit pairs: what pango's shaping adds beyond the two advances.
    std::vector<std::tuple<int, int, int>> kernings;
    const std::string kernable = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,";
    for (char a : kernable) {
        for (char b : kernable) {
            measure(std::string{a, b}, ink, logical);
            const int pairWidth = logical.width;
            // Subtracting 32 finds the glyph because the list starts at code 32 without gaps: 'A'
            // (65) is entry 33. Advances of 50 and 48 with a pair width of 95 give -3.
            const int amount = pairWidth - glyphs[a - 32].advance - glyphs[b - 32].advance;
            if (amount != 0) kernings.emplace_back(a, b, amount);
        }
    }

    int w = 0, h = 0;
    // Shelves: the page is small, and another arrangement would re-dither every glyph.
    auto placed = SheetPacker::packShelves(items, w, h);
    if (!placed) {
        error = "glyphs do not fit one page";
        cairo_destroy(cr);
        return std::nullopt;
    }
    cairo_destroy(cr);

    BmFont font;
    font.page = Image(w, h);
    cairo_t* pc = font.page.context();
    std::string chars;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphInfo& g = glyphs[i];
        const Placement& p = (*placed)[i];
        const int cellW = items[i].width, cellH = items[i].height;
        if (g.ink.width > 0) {
            cairo_save(pc);
            // Clipping keeps a glyph's stroke and soft edges out of the neighbouring cells.
            cairo_rectangle(pc, p.x, p.y, cellW, cellH);
            cairo_clip(pc);
            // Layout origin so that the ink's top left lands at (p + pad).
            const double ox = p.x + pad - g.ink.x, oy = p.y + pad - g.ink.y;
            const std::string s(1, static_cast<char>(g.code));
            pango_layout_set_text(layout.get(), s.c_str(), 1);
            cairo_move_to(pc, ox, oy);
            pango_cairo_layout_path(pc, layout.get());
            cairo_set_line_join(pc, CAIRO_LINE_JOIN_ROUND);
            // A stroke is centred on the path, so double width puts the full outline outside the
            // glyph. The fill must come second to cover the inner half, and the stroke preserves
            // the path for it.
            cairo_set_line_width(pc, style.outline * 2.0);
            cairo_set_source_rgb(pc, style.edge[0], style.edge[1], style.edge[2]);
            cairo_stroke_preserve(pc);
            // With base 80 the ramp runs from 12 to 80 below the layout's top; beyond its ends the
            // end colours continue, so descenders keep the bottom colour.
            cairo_pattern_t* ramp = cairo_pattern_create_linear(0, oy + base * 0.15, 0, oy + base);
            cairo_pattern_add_color_stop_rgb(ramp, 0, style.top[0], style.top[1], style.top[2]);
            cairo_pattern_add_color_stop_rgb(ramp, 1, style.bottom[0], style.bottom[1], style.bottom[2]);
            cairo_set_source(pc, ramp);
            cairo_fill(pc);
            cairo_pattern_destroy(ramp);
            cairo_restore(pc);
        }
        // Offsets subtract the pad because the cell starts that far before the ink: ink.x 2 with
        // pad 7 gives -5. An inkless character has zero size but keeps its advance, so a space
        // still moves the pen.
        chars += "char id=" + std::to_string(g.code) + " x=" + std::to_string(p.x) +
                 " y=" + std::to_string(p.y) + " width=" + std::to_string(g.ink.width > 0 ? cellW : 0) +
                 " height=" + std::to_string(g.ink.width > 0 ? cellH : 0) +
                 " xoffset=" + std::to_string(g.ink.x - pad) + " yoffset=" + std::to_string(g.ink.y - pad) +
                 " xadvance=" + std::to_string(g.advance) + " page=0 chnl=15\n";
    }
    cairo_destroy(pc);

    std::string& t = font.fntText;
    t += "info face=\"" + faceName + "\" size=" + std::to_string(style.pixelSize) +
         " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" + std::to_string(pad) +
         "," + std::to_string(pad) + "," + std::to_string(pad) + "," + std::to_string(pad) +
         " spacing=" + std::to_string(SheetPacker::kPadding) + "," + std::to_string(SheetPacker::kPadding) +
         " outline=0\n";
    t += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
         " scaleW=" + std::to_string(w) + " scaleH=" + std::to_string(h) +
         " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    t += "page id=0 file=\"" + pageFile + "\"\n";
    // The count precedes the char lines, which were therefore gathered in a separate string while
    // drawing.
    t += "chars count=" + std::to_string(glyphs.size()) + "\n" + chars;
    t += "kernings count=" + std::to_string(kernings.size()) + "\n";
    for (auto [a, b, amount] : kernings)
        t += "kerning first=" + std::to_string(a) + " second=" + std::to_string(b) +
             " amount=" + std::to_string(amount) + "\n";
    font.glyphCount = static_cast<int>(glyphs.size());
    font.kerningCount = static_cast<int>(kernings.size());
    return font;
}

}  // namespace artgen
