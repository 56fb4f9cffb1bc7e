#pragma once
// Builds one JSON text incrementally (the state dump). Commas and nesting are tracked here, so
// callers only say what comes next. Output is always valid JSON once every container is closed:
// strings are escaped (bytes that are not UTF-8 become U+FFFD), and numbers that JSON cannot
// express (NaN, infinities) are written as null.
//
// Misuse (a value inside an object without a key, a key outside an object, closing the wrong
// container) is a programmer error and asserts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

class Value;

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& value(bool b);
    JsonWriter& value(int v) { return value(static_cast<long long>(v)); }
    JsonWriter& value(long v) { return value(static_cast<long long>(v)); }
    JsonWriter& value(long long v);
    JsonWriter& value(unsigned v) { return value(static_cast<long long>(v)); }
    JsonWriter& value(unsigned long v) { return value(static_cast<unsigned long long>(v)); }
    JsonWriter& value(unsigned long long v);
    JsonWriter& value(double v);
    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
    JsonWriter& null();
    // A Value as its JSON kind: none as null, a vector as an array, a map as an object with its
    // keys in the map's order.
    JsonWriter& value(const Value& v);

    // key(name) followed by value(v).
    template <class T>
    JsonWriter& field(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }
    JsonWriter& nullField(std::string_view name) {
        key(name);
        return null();
    }

    // Number of containers open now.
    size_t depth() const { return _stack.size(); }
    // A key has been written and its value not yet.
    bool awaitingValue() const { return _expectValue; }
    // True when one complete top-level value has been written.
    bool isComplete() const { return _stack.empty() && _wroteRoot; }
    const std::string& str() const { return _out; }

private:
    enum class Frame { Object, Array };
    void beforeValue();
    void appendString(std::string_view s);

    std::string _out;
    std::vector<Frame> _stack;
    std::vector<bool> _first;  // per open container: nothing written into it yet
    bool _expectValue = false;  // a key was written, its value is next
    bool _wroteRoot = false;
};

}  // namespace rv
