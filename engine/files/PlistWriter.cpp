/*
 * Turns a Value tree into property list text by walking it depth first and appending to one
 * string. Both write overloads start an Emitter with the fixed header, emit the root at depth 0
 * and close the plist element. The type of a value picks its element, and dict and array recurse
 * one level deeper for their contents. Strings and keys pass isXmlText first, which decides
 * whether a string goes out as escaped text or base64 and whether a pair is kept.
 */
#include "engine/files/PlistWriter.h"

#include "engine/base/NumberText.h"
#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/files/Base64.h"

namespace rv {
namespace {

// True when every byte sequence is well-formed UTF-8 for a code point XML 1.0 allows.
bool isXmlText(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++p;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        // The lead byte gives the number of continuation bytes and the top bits of the code point;
        // each continuation byte adds six more. E2 82 AC gives 0x02, then 0x82, then 0x20AC.
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        // A sequence cut off by the end of the string fails here, before the loop could read past
        // it.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Smallest code point for each sequence length, so overlong forms fail: C0 80 decodes to
        // 0, below 0x80. Surrogates, 0xFFFE and 0xFFFF are refused too, as XML does not allow
        // them.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        p += extra + 1;
    }
    return true;
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void appendEscaped(std::string& out, const std::string& s) {
    // An element holding only white space reads back empty (the XML parser drops such text), so
    // a string of nothing else starts with a character reference instead.
    size_t from = 0;
    // A single space becomes &#32; and a newline followed by a tab becomes &#10; and the raw tab.
    // A leading CR is exempt because the loop below already writes it as a reference.
    if (!s.empty() && std::all_of(s.begin(), s.end(), isXmlSpace) && s[0] != '\r') {
        out += "&#" + std::to_string(static_cast<int>(s[0])) + ";";
        from = 1;
    }
    for (char c : s.substr(from)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // A raw CR would be read back as LF by any XML parser.
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
}

class Emitter {
public:
    std::string out;

    void value(const Value& v, int depth) {
        switch (v.getType()) {
            case Value::Type::NONE: line(depth, "<string></string>"); break;
            case Value::Type::BOOLEAN: line(depth, v.asBool() ? "<true/>" : "<false/>"); break;
            case Value::Type::INTEGER: line(depth, "<integer>" + std::to_string(v.asInt64()) + "</integer>"); break;
            case Value::Type::FLOAT: line(depth, "<real>" + realText(v.asDouble()) + "</real>"); break;
            case Value::Type::STRING: string(v.asString(), depth); break;
            case Value::Type::VECTOR: array(v.asValueVector(), depth); break;
            case Value::Type::MAP: dict(v.asValueMap(), depth); break;
        }
    }

    void dict(const ValueMap& map, int depth) {
        // Counted before anything is written, so a map whose keys all fail gets the empty form
        // like a map with no entries. Unwritable keys are logged in this pass, which lets the
        // second loop skip them silently.
        size_t writable = 0;
        for (const auto& kv : map) {
            if (isXmlText(kv.first)) ++writable;
            else logW("plist", "key that XML cannot hold left out of the property list");
        }
        if (writable == 0) {
            line(depth, "<dict/>");
            return;
        }
        line(depth, "<dict>");
        for (const auto& [key, val] : map) {
            if (!isXmlText(key)) continue;
            std::string k = "<key>";
            appendEscaped(k, key);
            k += "</key>";
            line(depth + 1, k);
            value(val, depth + 1);
        }
        line(depth, "</dict>");
    }

private:
    void array(const ValueVector& items, int depth) {
        if (items.empty()) {
            line(depth, "<array/>");
            return;
        }
        line(depth, "<array>");
        for (const auto& item : items) value(item, depth + 1);
        line(depth, "</array>");
    }

    void string(const std::string& s, int depth) {
        // The bytes go out as base64, whose alphabet needs no escaping, so appendEscaped is not
        // involved.
        if (!isXmlText(s)) {
            line(depth, "<data>" + Base64::encode(s) + "</data>");
            return;
        }
        std::string e = "<string>";
        appendEscaped(e, s);
        e += "</string>";
        line(depth, e);
    }

    static std::string realText(double d) {
        return shortestText(d);
    }

    void line(int depth, const std::string& text) {
        out.append(size_t(depth), '\t');
        out += text;
        out += '\n';
    }
};

constexpr const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

}  // namespace

std::string PlistWriter::write(const Value& root) {
    Emitter e;
    e.out = kHeader;
    e.value(root, 0);
    e.out += "</plist>\n";
    return e.out;
}

std::string PlistWriter::write(const ValueMap& root) {
    Emitter e;
    e.out = kHeader;
    // Calls dict directly, so the map need not be wrapped in a Value first.
    e.dict(root, 0);
    e.out += "</plist>\n";
    return e.out;
}

}  // namespace rv
