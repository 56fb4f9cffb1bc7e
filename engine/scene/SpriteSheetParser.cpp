/*
 * Turns the nested dictionaries of a sprite sheet into a SheetDesc, one frame at a time. parse()
 * settles the format first, from the metadata or, when that has none, from the keys of each frame,
 * and readFrame() then picks the matching keys. Geometry strings go through parseRect() and
 * parsePoint(), which both rest on numbersOf(). Trouble inside one frame costs only that frame,
 * while an unsupported format or a missing frames dictionary ends the parse with no frames. No
 * state is kept between calls.
 */
#include "engine/scene/SpriteSheetParser.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace rv {
namespace {
constexpr const char* TAG = "sprite_sheet";

// The numbers of a geometry string, or nothing when anything but numbers, braces, commas and
// blanks appears, or there are more than `max`.
std::optional<std::vector<float>> numbersOf(const std::string& text, size_t max) {
    // Empty text gives an empty vector rather than nothing, so callers must check the count
    // themselves.
    std::vector<float> out;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        char c = *p;
        // Braces count as mere separators and nesting is not checked: "{{2,3},{10,20}}" and
        // "2,3,10,20" both give 2, 3, 10, 20.
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
            continue;
        }
        // Testing the first character keeps out words that strtod would accept, such as "nan". A
        // signed "-inf" gets past this line and fails the isfinite test instead.
        if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
        char* stop = nullptr;
        double v = std::strtod(p, &stop);
        // stop == p catches a lone sign or dot, where strtod consumes nothing; without it the loop
        // would never advance.
        if (stop == p || !std::isfinite(v) || std::fabs(v) > 1e7) return std::nullopt;
        // Tested before the push, so a fifth number with a max of 4 fails the whole string instead
        // of being dropped.
        if (out.size() == max) return std::nullopt;
        out.push_back(float(v));
        p = stop;
    }
    return out;
}

std::optional<Size> sizeOf(const Value& v) {
    auto p = SpriteSheetParser::parsePoint(v.asString());
    if (!p) return std::nullopt;
    // A negative extent loses its sign: "{-32,16}" becomes 32 x 16.
    return Size(std::fabs(p->x), std::fabs(p->y));
}

int detectFormat(const ValueMap& frame) {
    if (frame.contains("textureRect")) return 3;
    if (frame.contains("frame")) return frame.contains("rotated") ? 2 : 1;
    return 0;
}

bool finiteAndSane(float v) { return std::isfinite(v) && std::fabs(v) <= 1e7f; }

// Fills `out` from one frame dictionary; false when a required key is missing or malformed.
bool readFrame(const ValueMap& f, int format, SheetFrameDesc& out, std::string& why) {
    if (format == 0) {
        float x = f.at("x").asFloat(), y = f.at("y").asFloat();
        float w = f.at("width").asFloat(), h = f.at("height").asFloat();
        float ox = f.at("offsetX").asFloat(), oy = f.at("offsetY").asFloat();
        float ow = std::fabs(f.at("originalWidth").asFloat()), oh = std::fabs(f.at("originalHeight").asFloat());
        // Format 0 holds plain numbers that never pass through numbersOf(), so its range limit is
        // applied here.
        for (float v : {x, y, w, h, ox, oy, ow, oh}) {
            if (!finiteAndSane(v)) { why = "a number out of range"; return false; }
        }
        out.rect = Rect(x, y, w, h);
        out.offset = Vec2(ox, oy);
        out.originalSize = Size(ow, oh);
        return true;
    }
    const char* rectKey = format == 3 ? "textureRect" : "frame";
    const char* offsetKey = format == 3 ? "spriteOffset" : "offset";
    const char* sourceKey = format == 3 ? "spriteSourceSize" : "sourceSize";
    auto rect = SpriteSheetParser::parseRect(f.at(rectKey).asString());
    if (!rect) { why = std::string("bad or missing ") + rectKey; return false; }
    out.rect = *rect;
    // An absent offset keeps the default, but one that is present and malformed rejects the frame.
    // The source size below follows the same rule.
    if (f.contains(offsetKey)) {
        auto off = SpriteSheetParser::parsePoint(f.at(offsetKey).asString());
        if (!off) { why = std::string("bad ") + offsetKey; return false; }
        out.offset = *off;
    }
    if (f.contains(sourceKey)) {
        auto src = sizeOf(f.at(sourceKey));
        if (!src) { why = std::string("bad ") + sourceKey; return false; }
        out.originalSize = *src;
    }
    // Frames of formats 0 and 1 keep the default of false.
    if (format == 2) out.rotated = f.at("rotated").asBool();
    if (format == 3) {
        out.rotated = f.at("textureRotated").asBool();
        for (const Value& a : f.at("aliases").asValueVector()) {
            if (a.getType() == Value::Type::STRING && !a.asString().empty()) out.aliases.push_back(a.asString());
        }
    }
    return true;
}
}  // namespace

std::optional<Rect> SpriteSheetParser::parseRect(const std::string& text) {
    auto n = numbersOf(text, 4);
    if (!n || n->size() != 4) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Vec2> SpriteSheetParser::parsePoint(const std::string& text) {
    auto n = numbersOf(text, 2);
    if (!n || n->size() != 2) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

std::string SpriteSheetParser::textureFileName(const ValueMap& root) {
    const ValueMap& meta = root.at("metadata").asValueMap();
    // The "real" name is the file the packer actually wrote.
    std::string name = meta.at("realTextureFileName").asString();
    return name.empty() ? meta.at("textureFileName").asString() : name;
}

SheetDesc SpriteSheetParser::parse(const ValueMap& root, const std::string& sourceName) {
    SheetDesc sheet;
    const ValueMap& meta = root.at("metadata").asValueMap();
    bool hasFormat = meta.contains("format");
    sheet.format = hasFormat ? meta.at("format").asInt() : -1;
    // -1 stands for a missing format and must pass, hence the hasFormat test beside the range.
    if (hasFormat && (sheet.format < 0 || sheet.format > 3)) {
        logE(TAG, sourceName + ": unsupported format " + std::to_string(sheet.format));
        sheet.frames.clear();
        return sheet;
    }
    sheet.textureFileName = textureFileName(root);

    const Value& framesValue = root.at("frames");
    if (framesValue.getType() != Value::Type::MAP) {
        logE(TAG, sourceName + ": no frames dictionary");
        return sheet;
    }
    int skipped = 0;
    std::string firstProblem;
    for (const auto& [name, value] : framesValue.asValueMap()) {
        if (value.getType() != Value::Type::MAP || name.empty()) {
            // The post-increment makes the test true only for the first skipped frame, so one log
            // line can give the total and one example.
            if (skipped++ == 0) firstProblem = "'" + name + "' is not a frame dictionary";
            continue;
        }
        const ValueMap& f = value.asValueMap();
        // Without a declared format the choice is made per frame, so one sheet may mix layouts.
        int format = sheet.format >= 0 ? sheet.format : detectFormat(f);
        SheetFrameDesc d;
        d.name = name;
        std::string why;
        // A frame without pixels is broken data (packers trim an empty picture to 1 x 1).
        if (!readFrame(f, format, d, why) || !(d.rect.size.width > 0) || !(d.rect.size.height > 0)) {
            // readFrame() gives a reason whenever it fails, so an empty one means the frame was
            // read but its width or height is not positive.
            if (why.empty()) why = "no area";
            if (skipped++ == 0) firstProblem = "'" + name + "': " + why;
            continue;
        }
        // Untrimmed frames often leave the source size out: the frame is its own original.
        if (d.originalSize.width <= 0 || d.originalSize.height <= 0) d.originalSize = d.rect.size;
        sheet.frames.push_back(std::move(d));
    }
    if (skipped > 0) {
        logE(TAG, sourceName + ": skipped " + std::to_string(skipped) + " frame(s), first " + firstProblem);
    }
    return sheet;
}

}  // namespace rv
