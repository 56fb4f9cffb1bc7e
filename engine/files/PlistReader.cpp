/*
 * Turns property list bytes into a Value tree by letting tinyxml2 build the XML document and then
 * walking its elements recursively. parse picks the starting element and gives it to value, which
 * branches on the tag name; dict and array call value again for what they hold. The first failure
 * is stored in the walker, and each level returns nullopt as soon as a child does, so no half-read
 * tree gets out. parse logs that stored error once at the end, while a clamped integer only warns
 * and the walk goes on.
 */
#include "engine/files/PlistReader.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/files/Base64.h"

namespace rv {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// All-blank input gives an empty string: b reaches e in the first loop, so the second never runs.
std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Serves one parse, since the stored error is never reset. The source string is held by reference
// and must outlive the walker.
class Walker {
public:
    explicit Walker(const std::string& source) : _source(source) {}

    // depth counts the containers around e. A root dict is checked at depth 1, so 32 nested
    // containers pass and the 33rd fails; leaves add nothing.
    std::optional<Value> value(const XMLElement* e, int depth) {
        const char* name = e->Name();
        if (std::strcmp(name, "dict") == 0) return dict(e, depth + 1);
        if (std::strcmp(name, "array") == 0) return array(e, depth + 1);
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            auto t = text(e);
            if (!t) return std::nullopt;
            return Value(std::move(*t));
        }
        if (std::strcmp(name, "integer") == 0) return integer(e);
        if (std::strcmp(name, "real") == 0) return real(e);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            auto t = text(e);
            if (!t) return std::nullopt;
            // Blanks and line breaks between the tags are harmless, anything else is an error.
            if (!trimmed(*t).empty()) return fail(std::string("text inside <") + name + ">", e);
            return Value(name[0] == 't');
        }
        if (std::strcmp(name, "data") == 0) {
            auto t = text(e);
            if (!t) return std::nullopt;
            auto bytes = Base64::decode(*t);
            if (!bytes) return fail("bad base64 in <data>", e);
            return Value(std::move(*bytes));
        }
        return fail(std::string("unknown element <") + name + ">", e);
    }

    const std::string& error() const { return _error; }

    // Returning nullopt_t lets methods with different optional types end in "return fail(...)".
    // The first message wins, so an outer level cannot hide the original cause. A null node, or
    // one without a line number, leaves the position out.
    std::nullopt_t fail(const std::string& what, const XMLNode* at) {
        if (_error.empty()) {
            _error = what;
            if (at && at->GetLineNum() > 0) _error += " at line " + std::to_string(at->GetLineNum());
        }
        return std::nullopt;
    }

private:
    std::optional<Value> dict(const XMLElement* e, int depth) {
        if (depth > PlistReader::kMaxDepth) return fail("nested too deeply", e);
        if (!noStrayText(e)) return std::nullopt;
        ValueMap map;
        // Keys and values are siblings, so each round consumes two elements: k stands on the key,
        // v on the value, and "k = v" lets the loop step on to the next key.
        for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) return fail(std::string("<") + k->Name() + "> where a <key> belongs", k);
            auto key = text(k);
            if (!key) return std::nullopt;
            // With two keys in a row the second is taken as the value, and value then rejects it
            // as an unknown element.
            const XMLElement* v = k->NextSiblingElement();
            if (!v) return fail("key \"" + *key + "\" has no value", k);
            auto val = value(v, depth);
            if (!val) return std::nullopt;
            map[*key] = std::move(*val);
            k = v;
        }
        return Value(std::move(map));
    }

    std::optional<Value> array(const XMLElement* e, int depth) {
        if (depth > PlistReader::kMaxDepth) return fail("nested too deeply", e);
        if (!noStrayText(e)) return std::nullopt;
        ValueVector items;
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto val = value(c, depth);
            if (!val) return std::nullopt;
            items.push_back(std::move(*val));
        }
        return Value(std::move(items));
    }

    std::optional<Value> integer(const XMLElement* e) {
        auto t = text(e);
        if (!t) return std::nullopt;
        std::string s = trimmed(*t);
        const char* p = s.c_str();
        bool negative = false;
        // Steps past one sign at most. For "-0x1F" negative becomes true, the base 16 and p points
        // at "1F", giving -31. Without 0x the base stays 10, so "010" is ten, not octal.
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        int base = 10;
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            base = 16;
            p += 2;
        }
        // strtoll would accept a second sign or inner spaces; the digits are checked first.
        if (*p == '\0') return fail("empty <integer>", e);
        for (const char* q = p; *q; ++q) {
            bool digit = base == 10 ? (*q >= '0' && *q <= '9') : std::isxdigit(static_cast<unsigned char>(*q)) != 0;
            if (!digit) return fail("not an integer: \"" + s + "\"", e);
        }
        // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
        // look like a clamp.
        errno = 0;
        unsigned long long mag = std::strtoull(p, nullptr, base);
        // The negative range reaches one further than the positive. 9223372036854775808 is
        // therefore clamped to INT64_MAX, but with a minus sign it is exactly INT64_MIN and draws
        // no warning. ERANGE covers magnitudes that do not even fit 64 unsigned bits.
        const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
        if (errno == ERANGE || mag > limit) {
            logW("plist", _source + ": integer " + s + " out of range, clamped");
            return Value(negative ? INT64_MIN : INT64_MAX);
        }
        // INT64_MIN is returned directly because its magnitude has no positive int64_t to negate.
        if (negative) return Value(mag == limit ? INT64_MIN : -int64_t(mag));
        return Value(int64_t(mag));
    }

    std::optional<Value> real(const XMLElement* e) {
        auto t = text(e);
        if (!t) return std::nullopt;
        std::string s = trimmed(*t);
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        // strtod stops at the first character it cannot use, so "1.5x" leaves end on the x and
        // fails. Empty text needs its own test, as end then already points at the terminator.
        if (s.empty() || *end != '\0') return fail("not a number: \"" + s + "\"", e);
        return Value(d);
    }

    // The concatenated text of a leaf element (comments are skipped, CDATA kept); a child
    // element makes it invalid.
    std::optional<std::string> text(const XMLElement* e) {
        // An element without children yields an empty string; nullopt means an error has been
        // recorded. Text split by a comment is joined, so a<!-- x -->b reads as "ab".
        std::string out;
        for (const XMLNode* c = e->FirstChild(); c; c = c->NextSibling()) {
            if (c->ToElement()) return fail(std::string("element inside <") + e->Name() + ">", c);
            if (c->ToText()) out += c->Value();
        }
        return out;
    }

    // dict and array step over elements only, so without this check loose text between their
    // children would be dropped silently.
    bool noStrayText(const XMLElement* e) {
        for (const XMLNode* c = e->FirstChild(); c; c = c->NextSibling()) {
            if (auto* t = c->ToText(); t && !trimmed(t->Value()).empty()) {
                fail(std::string("text inside <") + e->Name() + ">", c);
                return false;
            }
        }
        return true;
    }

    const std::string& _source;
    std::string _error;
};

}  // namespace

std::optional<Value> PlistReader::parse(const char* data, size_t size, const std::string& source) {
    // Whitespace is preserved so that strings keep their leading and trailing blanks; number
    // parsing trims its own text.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // Created before the XML is parsed, so that failures ahead of the walk are reported the same
    // way as those inside it.
    Walker walker(source);
    std::optional<Value> result;
    // Each branch below either records a failure or sets result from the walk, so an empty result
    // comes with an error text to log.
    if (!data || size == 0) {
        walker.fail("empty input", nullptr);
    } else if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        walker.fail(std::string("malformed XML: ") + doc.ErrorStr(), nullptr);
    } else if (const XMLElement* root = doc.RootElement(); !root) {
        walker.fail("no root element", nullptr);
    } else if (std::strcmp(root->Name(), "plist") != 0) {
        // Some writers leave out the <plist> wrapper; the bare object is still unambiguous.
        result = walker.value(root, 0);
    } else if (const XMLElement* object = root->FirstChildElement(); !object) {
        walker.fail("<plist> holds no object", root);
    } else if (object->NextSiblingElement()) {
        walker.fail("<plist> holds more than one object", object->NextSiblingElement());
    } else {
        result = walker.value(object, 0);
    }
    if (!result) logE("plist", "bad property list " + source + ": " + walker.error());
    return result;
}

}  // namespace rv
