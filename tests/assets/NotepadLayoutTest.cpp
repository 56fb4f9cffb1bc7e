// The gold note's coin icon must stay clear of the gold count the game centres on the note: a
// four-digit count (with the trailing space the game formats it with) once ran over the coin.
// Measured with pango in the display font, at the size the game shows it.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>

#include "FontSetup.h"
#include "art/NotepadLayout.h"

namespace {

double textWidth(const std::string& text, double px) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Leckerli One");
    pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return w;
}

TEST(NotepadLayout, TheCoinIconClearsAFourDigitGoldCount) {
    std::string error;
    ASSERT_TRUE(artgen::addFontFile(RV_DISPLAY_FONT_FILE, "Leckerli One", error)) << error;
    const double coinRight =
        artgen::kNoteLeft + (artgen::kNoteCoinX + artgen::kNoteCoinRadius) * artgen::kNoteScale;
    const double coinLeft =
        artgen::kNoteLeft + (artgen::kNoteCoinX - artgen::kNoteCoinRadius) * artgen::kNoteScale;
    EXPECT_GT(coinLeft, artgen::kNoteLeft + 8);  // still on the parchment
    for (const char* count : {"0 ", "130 ", "5000 ", "9999 "}) {
        SCOPED_TRACE(count);
        const double labelLeft = artgen::kNoteLabelX - textWidth(count, artgen::kNoteLabelSize) / 2;
        EXPECT_GE(labelLeft - coinRight, 3.0);
    }
}

}  // namespace
