#pragma once
// Reads BMFont text files (.fnt) into a font description. Pure and total: any bytes give a
// description (possibly empty) and at most one log line; counts in the file are not trusted.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rv {

struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // page pixels, origin top left
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

struct BMFontDesc {
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::unordered_map<int, std::string> pages;  // page id -> image file
    std::unordered_map<uint32_t, BMFontGlyph> glyphs;  // code point -> glyph
    std::unordered_map<uint64_t, int> kernings;        // (first << 32 | second) -> amount

    bool isUsable() const { return lineHeight > 0 && !glyphs.empty() && !pages.empty(); }
    int kerning(uint32_t first, uint32_t second) const {
        auto it = kernings.find((uint64_t(first) << 32) | second);
        return it == kernings.end() ? 0 : it->second;
    }
};

class BMFontParser {
public:
    // `sourceName` only labels the log line.
    static BMFontDesc parse(std::string_view text, const std::string& sourceName);
};

}  // namespace rv
