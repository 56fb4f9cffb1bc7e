/*
 * Serialises a tree of PlistValue objects as an XML property list. writePlist puts down the header
 * and calls PlistValue::write on the root, which calls itself for nested values, all appending to
 * one string with one more tab per level. Text and keys pass through escapeXml, and reals through
 * shortestReal.
 */
#include "PlistWriter.h"

#include <cstdio>
#include <cstdlib>

namespace artgen {

// Works in one pass over the input, so the ampersands it inserts are not escaped again. Quotes
// stay as they are, which is fine for element content but not for attributes.
std::string escapeXml(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Finds the fewest digits that read back as exactly the same double; 17 are enough for any finite
// value. 0.85 stops at two digits, 12 becomes "12.0", and 150 comes out as "1.5e+02".
std::string shortestReal(double d) {
    char buf[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    std::string s = buf;
    // plistlib reads "12" as a real inside <real>; keep a point anyway so the type is obvious.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

// Appends this value at `depth` tabs, ending with a newline. Empty containers take the short
// self-closing form.
void PlistValue::write(std::string& out, int depth) const {
    const std::string indent(static_cast<size_t>(depth), '\t');
    if (auto s = std::get_if<std::string>(&v_)) {
        out += indent + "<string>" + escapeXml(*s) + "</string>\n";
    } else if (auto i = std::get_if<long long>(&v_)) {
        out += indent + "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (auto d = std::get_if<double>(&v_)) {
        out += indent + "<real>" + shortestReal(*d) + "</real>\n";
    } else if (auto b = std::get_if<bool>(&v_)) {
        out += indent + (*b ? "<true/>\n" : "<false/>\n");
    } else if (auto dict = std::get_if<std::shared_ptr<PlistDict>>(&v_)) {
        if ((*dict)->empty()) {
            out += indent + "<dict/>\n";
            return;
        }
        out += indent + "<dict>\n";
        for (const auto& [key, value] : **dict) {
            // Keys get one extra tab to line up with their values, written at depth + 1.
            out += indent + "\t<key>" + escapeXml(key) + "</key>\n";
            value.write(out, depth + 1);
        }
        out += indent + "</dict>\n";
    } else if (auto arr = std::get_if<std::shared_ptr<PlistArray>>(&v_)) {
        if ((*arr)->empty()) {
            out += indent + "<array/>\n";
            return;
        }
        out += indent + "<array>\n";
        for (const auto& value : **arr) value.write(out, depth + 1);
        out += indent + "</array>\n";
    }
}

std::string writePlist(const PlistValue& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The root starts at depth 0, level with the plist element itself.
    root.write(out, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace artgen
