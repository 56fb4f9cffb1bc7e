/*
 * Appends JSON text to one string while a stack of open containers decides where commas go. Every
 * value, including an opening bracket, passes through beforeValue, which checks the position and
 * writes any comma an array needs; inside objects, key writes the comma instead. _stack and _first
 * grow and shrink together, one entry per open container. Strings and keys share appendString,
 * which does the escaping.
 */
#include "engine/base/JsonWriter.h"

#include <cassert>
#include "engine/base/NumberText.h"
#include <cmath>
#include <cstdio>

#include "engine/base/Value.h"

namespace rv {
namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 if it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // The high bits of the first byte give the length and its low bits begin the code point. For
    // C3 A9, cp starts as 3 and becomes E9 after the second byte.
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
    else return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses code points written with more bytes than they need, such as C0 80 for zero, as well
    // as surrogates and values past the end of Unicode.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void JsonWriter::beforeValue() {
    if (_stack.empty()) {
        assert(!_wroteRoot && "JsonWriter: a second top-level value");
        _wroteRoot = true;
        return;
    }
    // No comma here: key has already written it, and this value only uses up the pending key.
    if (_stack.back() == Frame::Object) {
        assert(_expectValue && "JsonWriter: value inside an object needs a key first");
        _expectValue = false;
        return;
    }
    if (!_first.back()) _out += ',';
    _first.back() = false;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    assert(!_stack.empty() && _stack.back() == Frame::Object && !_expectValue && "JsonWriter: misplaced key");
    if (!_first.back()) _out += ',';
    _first.back() = false;
    appendString(name);
    _out += ':';
    _expectValue = true;
    return *this;
}

JsonWriter& JsonWriter::beginObject() {
    // Must run before the push, because the new object is a value of the container around it.
    beforeValue();
    _out += '{';
    _stack.push_back(Frame::Object);
    _first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    assert(!_stack.empty() && _stack.back() == Frame::Object && !_expectValue && "JsonWriter: endObject");
    _out += '}';
    _stack.pop_back();
    _first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    _out += '[';
    _stack.push_back(Frame::Array);
    _first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    assert(!_stack.empty() && _stack.back() == Frame::Array && "JsonWriter: endArray");
    _out += ']';
    _stack.pop_back();
    _first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    beforeValue();
    _out += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(long long v) {
    beforeValue();
    _out += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::value(unsigned long long v) {
    beforeValue();
    _out += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::value(double v) {
    beforeValue();
    // Tested first because shortestText would give words such as "nan", which are not JSON.
    if (!std::isfinite(v)) {
        _out += "null";
        return *this;
    }
    _out += shortestText(v);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
    beforeValue();
    appendString(s);
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    _out += "null";
    return *this;
}

void JsonWriter::appendString(std::string_view s) {
    _out += '"';
    for (size_t i = 0; i < s.size();) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters below.
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t n = utf8Length(s, i);
            if (n == 0) {
                _out += "\\ufffd";
                // Only one byte is skipped, so valid text after a broken sequence survives: E2
                // followed by "A" gives one replacement and then the "A".
                ++i;
            } else {
                _out.append(s.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': _out += "\\\""; break;
            case '\\': _out += "\\\\"; break;
            case '\n': _out += "\\n"; break;
            case '\r': _out += "\\r"; break;
            case '\t': _out += "\\t"; break;
            case '\b': _out += "\\b"; break;
            case '\f': _out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    _out += buf;
                } else {
                    _out += char(c);
                }
        }
        ++i;
    }
    _out += '"';
}

JsonWriter& JsonWriter::value(const Value& v) {
    switch (v.getType()) {
        case Value::Type::NONE:
            return null();
        case Value::Type::INTEGER:
            return value(static_cast<long long>(v.asInt64()));
        case Value::Type::BOOLEAN:
            return value(v.asBool());
        case Value::Type::FLOAT:
            return value(v.asDouble());
        case Value::Type::STRING:
            return value(v.asString());
        case Value::Type::VECTOR:
            beginArray();
            // Each item recurses through value, which places the commas, so nested containers need
            // no special handling.
            for (const Value& item : v.asValueVector()) value(item);
            return endArray();
        case Value::Type::MAP:
            beginObject();
            for (const auto& [name, item] : v.asValueMap()) {
                key(name);
                value(item);
            }
            return endObject();
    }
    return null();
}

}  // namespace rv
