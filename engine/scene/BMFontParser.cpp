/*
 * Walks the text line by line, splits each line into a tag and key/value views, and fills a
 * BMFontDesc from the tags that layout needs. A malformed char or kerning line is counted and
 * skipped while the rest is still read, and an absent key reads as 0. The views point into the
 * caller's text and are used only while parse() runs; what the description keeps is copied. The
 * result is returned even when unusable, so callers test isUsable().
 */
#include "engine/scene/BMFontParser.h"

#include <charconv>
#include <vector>

#include "engine/base/Log.h"

namespace rv {
namespace {
// Files this large are not fonts; the cap keeps a hostile file from exhausting memory.
constexpr size_t kMaxGlyphs = 1u << 17;
constexpr size_t kMaxKernings = 1u << 20;

struct Pair {
    std::string_view key;
    std::string_view value;  // without quotes
};

// Splits "tag key=value key="quoted value" ..." into the tag and its pairs.
std::string_view splitLine(std::string_view line, std::vector<Pair>& pairs) {
    pairs.clear();
    size_t i = 0, n = line.size();
    // '\r' counts as blank so that files with CRLF line ends leave no stray character in the last
    // value.
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < n && isBlank(line[i])) ++i;
    size_t tagStart = i;
    while (i < n && !isBlank(line[i])) ++i;
    std::string_view tag = line.substr(tagStart, i - tagStart);
    while (i < n) {
        while (i < n && isBlank(line[i])) ++i;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && !isBlank(line[i])) ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= n || line[i] != '=') continue;  // a bare word: ignored
        ++i;
        std::string_view value;
        // Quotes let a value hold blanks: page id=0 file="a b.png" gives id the value 0 and file
        // the value a b.png. Without a closing quote the value runs to the end of the line.
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close < n ? close + 1 : n;
        } else {
            size_t vStart = i;
            while (i < n && !isBlank(line[i])) ++i;
            value = line.substr(vStart, i - vStart);
        }
        if (!key.empty()) pairs.push_back({key, value});
    }
    return tag;
}

// Reads a decimal integer; non-numbers and values beyond a million either way become 0 with *ok
// false. Text after the digits is ignored, so "12px" reads as 12.
int toInt(std::string_view v, bool* ok = nullptr) {
    long long out = 0;
    const char* b = v.data();
    const char* e = b + v.size();
    // from_chars accepts a minus sign but not a plus.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    bool good = r.ec == std::errc() && out >= -1000000 && out <= 1000000;
    if (ok) *ok = good;
    return good ? int(out) : 0;
}
}  // namespace

BMFontDesc BMFontParser::parse(std::string_view text, const std::string& sourceName) {
    BMFontDesc font;
    std::vector<Pair> pairs;
    size_t pos = 0;
    int badLines = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        // For a last line without a newline this is size + 1, which ends the loop.
        pos = eol + 1;
        std::string_view tag = splitLine(line, pairs);
        auto get = [&](std::string_view key, bool* ok = nullptr) {
            for (const Pair& p : pairs) {
                if (p.key == key) return toInt(p.value, ok);
            }
            if (ok) *ok = false;
            return 0;
        };
        if (tag == "common") {
            font.lineHeight = get("lineHeight");
            font.base = get("base");
            font.scaleW = get("scaleW");
            font.scaleH = get("scaleH");
        } else if (tag == "page") {
            bool ok = false;
            int id = get("id", &ok);
            for (const Pair& p : pairs) {
                if (p.key == "file" && ok && !p.value.empty()) font.pages[id] = std::string(p.value);
            }
        } else if (tag == "char") {
            bool ok = false;
            int id = get("id", &ok);
            if (!ok || id < 0 || font.glyphs.size() >= kMaxGlyphs) {
                ++badLines;
                continue;
            }
            BMFontGlyph g;
            g.x = get("x");
            g.y = get("y");
            g.width = get("width");
            g.height = get("height");
            g.xoffset = get("xoffset");
            g.yoffset = get("yoffset");
            g.xadvance = get("xadvance");
            g.page = get("page");
            // Negative sizes would turn the glyph's quad inside out; negative offsets are
            // accepted.
            if (g.width < 0 || g.height < 0) {
                ++badLines;
                continue;
            }
            font.glyphs[uint32_t(id)] = g;
        } else if (tag == "kerning") {
            bool okA = false, okB = false;
            int a = get("first", &okA), b = get("second", &okB);
            if (!okA || !okB || a < 0 || b < 0 || font.kernings.size() >= kMaxKernings) {
                ++badLines;
                continue;
            }
            // The pair is packed the way BMFontDesc::kerning() looks it up: first 65 and second 86
            // give 65 << 32 | 86. A repeated pair replaces the earlier amount.
            font.kernings[(uint64_t(uint32_t(a)) << 32) | uint32_t(b)] = get("amount");
        }
        // info, chars, kernings and unknown tags carry nothing layout needs.
    }
    if (!font.isUsable()) {
        logE("bmfont", sourceName + ": not a usable BMFont file (no common line height, page or glyphs)");
    } else if (badLines > 0) {
        logE("bmfont", sourceName + ": skipped " + std::to_string(badLines) + " malformed char/kerning line(s)");
    }
    return font;
}

}  // namespace rv
