#include "CreditsLayout.h"

#include <pango/pangocairo.h>

#include "Paint.h"

namespace artgen {

namespace {

constexpr double kTitleSize = 96, kHeadingSize = 42, kBodySize = 28;
constexpr double kLineGap = 14;        // between lines of one section
constexpr double kHeadingGap = 16;     // below a heading or the title
constexpr double kMinSectionGap = 30;  // between sections, before the spare height is shared

struct Ink {
    double width = 0, height = 0;
};

Ink measure(const std::string& text, double size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(paint::kDisplayFont);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return {double(ink.width), double(ink.height)};
}

// Every line of a section is as tall as the font's tallest glyphs, so that lines without
// ascenders or descenders keep the same rhythm as the others.
double lineHeight(double size) { return measure("Ågjpy|", size).height; }

// The space above line i (not the first): inside a section, the line gap below a body line or the
// heading gap below a heading or the title; `sectionGap` above a heading or the closing line.
double gapBefore(const std::vector<CreditLine>& lines, size_t i, double sectionGap) {
    if (lines[i].kind != CreditKind::Body) return sectionGap;
    return lines[i - 1].kind == CreditKind::Body ? kLineGap : kHeadingGap;
}

}  // namespace

std::vector<CreditLine> creditsText() {
    using K = CreditKind;
    return {
        {"Ruvanta", K::Title},
        {"a memory puzzle in stone", K::Body},
        {"Made by", K::Heading},
        {"the Ruvanta team", K::Body},
        {"Sound", K::Heading},
        {"rvaudio, our own sound runtime,", K::Body},
        {"playing through SDL2 audio", K::Body},
        {"Display Font", K::Heading},
        {"Leckerli One by Gesine Todt", K::Body},
        {"SIL Open Font License 1.1", K::Body},
        {"Libraries", K::Heading},
        {"SDL2, SDL2_image, SDL2_ttf:", K::Body},
        {"zlib License", K::Body},
        {"tinyxml2, zlib: zlib License", K::Body},
        {"libpng: libpng License", K::Body},
        {"libwebp: BSD License", K::Body},
        {"FreeType: FreeType License", K::Body},
        {"libogg, libvorbis: BSD License", K::Body},
        {"FFmpeg: LGPL 2.1 or later", K::Body},
        {"Special Thanks", K::Heading},
        {"everyone who plays", K::Body},
        {"and remembers the path", K::Body},
        {"Thanks for playing!", K::Closing},
    };
}

bool layoutCredits(std::vector<CreditLine>& lines, std::string& error) {
    if (lines.empty()) {
        error = "no credits to lay out";
        return false;
    }
    // Sizes, ink widths and the natural height with the smallest section gaps.
    int sections = 0;
    double natural = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        CreditLine& l = lines[i];
        l.size = l.kind == CreditKind::Title  ? kTitleSize
                 : l.kind == CreditKind::Body ? kBodySize
                                              : kHeadingSize;
        const Ink ink = measure(l.text, l.size);
        l.width = ink.width;
        if (ink.width > kCreditsInnerRight - kCreditsInnerLeft) {
            error = "credits line too wide for the stone: \"" + l.text + "\" (" +
                    std::to_string(int(ink.width)) + " px)";
            return false;
        }
        l.bottom = lineHeight(l.size);  // height for now
        natural += l.bottom;
        if (i == 0) continue;
        natural += gapBefore(lines, i, kMinSectionGap);
        if (l.kind != CreditKind::Body) ++sections;
    }
    const double room = kCreditsInnerBottom - kCreditsInnerTop;
    if (natural > room) {
        error = "credits need " + std::to_string(int(natural)) + " px, the stone has " +
                std::to_string(int(room));
        return false;
    }
    const double sectionGap = kMinSectionGap + (sections ? (room - natural) / sections : 0);
    double y = kCreditsInnerTop;
    for (size_t i = 0; i < lines.size(); ++i) {
        CreditLine& l = lines[i];
        if (i > 0) y += gapBefore(lines, i, sectionGap);
        const double height = l.bottom;
        l.top = y;
        l.bottom = y + height;
        y = l.bottom;
    }
    return true;
}

}  // namespace artgen
