#pragma once
// A dynamically typed value as property lists hold them: integer, boolean, float, string, and
// nested maps and vectors. Reading a value as another type converts the way the save file needs
// (a missing key reads as 0 / false / ""), never throws.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rv {

class Value;
class ValueMap;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { NONE, INTEGER, BOOLEAN, FLOAT, STRING, VECTOR, MAP };

    Value() = default;
    Value(int v) : _v(int64_t(v)) {}                  // NOLINT
    Value(int64_t v) : _v(v) {}                       // NOLINT
    Value(unsigned v) : _v(int64_t(v)) {}             // NOLINT
    Value(bool v) : _v(v) {}                          // NOLINT
    Value(float v) : _v(double(v)) {}                 // NOLINT
    Value(double v) : _v(v) {}                        // NOLINT
    Value(const char* v) : _v(std::string(v)) {}      // NOLINT
    Value(std::string v) : _v(std::move(v)) {}        // NOLINT
    Value(ValueVector v) : _v(std::move(v)) {}        // NOLINT
    Value(ValueMap v);                                // NOLINT

    Type getType() const { return Type(_v.index()); }
    bool isNull() const { return getType() == Type::NONE; }

    int asInt() const;
    int64_t asInt64() const;
    bool asBool() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // The container accessors return an empty container for other types.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // turns the value into an (empty) vector if it is not one
    ValueMap& asValueMap();        // turns the value into an (empty) map if it is not one

    bool operator==(const Value& o) const { return _v == o._v; }
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    struct None {
        bool operator==(const None&) const { return true; }
    };
    struct MapBox {
        std::unique_ptr<ValueMap> map;
        MapBox();
        explicit MapBox(ValueMap m);
        MapBox(const MapBox& o);
        MapBox(MapBox&&) noexcept = default;
        MapBox& operator=(const MapBox& o);
        MapBox& operator=(MapBox&&) noexcept = default;
        ~MapBox();
        bool operator==(const MapBox& o) const;
    };
    std::variant<None, int64_t, bool, double, std::string, ValueVector, MapBox> _v;
};

}  // namespace rv

namespace rv {

// A string-keyed map that remembers insertion order: a property list written from it lists its
// keys in the order they were set (the save file keeps a fixed key order), and one read from a
// file keeps the file's order. Lookups go through a hash index.
class ValueMap {
public:
    using value_type = std::pair<std::string, Value>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    ValueMap() = default;
    ValueMap(std::initializer_list<value_type> items);

    Value& operator[](const std::string& key);
    // Null value when absent.
    const Value& at(const std::string& key) const;
    bool contains(const std::string& key) const { return _index.count(key) != 0; }
    size_t count(const std::string& key) const { return _index.count(key); }
    iterator find(const std::string& key);
    const_iterator find(const std::string& key) const;
    size_t erase(const std::string& key);
    void clear();

    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    iterator begin() { return _items.begin(); }
    iterator end() { return _items.end(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

    // Same keys with equal values, whatever the order.
    bool operator==(const ValueMap& o) const;
    bool operator!=(const ValueMap& o) const { return !(*this == o); }

private:
    std::vector<value_type> _items;
    std::unordered_map<std::string, size_t> _index;
};

}  // namespace rv
