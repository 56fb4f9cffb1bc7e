/*
 * Registers a font file with the process's current fontconfig configuration, then confirms through
 * pango's default cairo font map that the family can be found by name.
 */
#include "FontSetup.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace artgen {

bool addFontFile(const std::string& path, const std::string& family, std::string& error) {
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
        error = "fontconfig cannot load " + path;
        return false;
    }
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(map, &families, &n);
    bool found = false;
    for (int i = 0; i < n && !found; ++i) found = family == pango_font_family_get_name(families[i]);
    // Only the array is ours to free; the families in it belong to the font map.
    g_free(families);
    if (!found) error = "font family '" + family + "' not found after loading " + path;
    return found;
}

}  // namespace artgen
