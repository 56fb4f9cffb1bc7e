/*
 * Conversions between the types a Value can hold, and the ordered map used for nested property
 * lists. Scalar readers switch on the stored type and fall back to zero, false or empty text.
 * Const container readers hand out shared empty containers, while the mutable ones replace the
 * content. ValueMap keeps its items in a vector, in insertion order, beside a hash index from key
 * to position; the two must change together.
 */
#include "engine/base/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rv {
namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Reads a leading decimal integer, so "12abc" gives 12 and "1.9" gives 1; strtoll itself saturates
// on overflow. Only when it consumes nothing, as with ".5e1", is the text read as a double, here
// 5.
int64_t parseInt(const std::string& s) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) {
        double d = std::strtod(s.c_str(), &end);
        if (end == s.c_str() || !std::isfinite(d)) return 0;
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return int64_t(d);
    }
    return v;
}

int clampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

int64_t doubleToInt64(double d) {
    if (!std::isfinite(d)) return 0;
    // The limit sits just under 2^63 (about 9.223e18), because casting a double outside the
    // int64_t range is undefined. Values in range lose their fraction toward zero.
    if (d >= 9.2e18) return INT64_MAX;
    if (d <= -9.2e18) return INT64_MIN;
    return int64_t(d);
}
}  // namespace

int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::INTEGER: return std::get<int64_t>(_v);
        case Type::BOOLEAN: return std::get<bool>(_v) ? 1 : 0;
        case Type::FLOAT: return doubleToInt64(std::get<double>(_v));
        case Type::STRING: return parseInt(std::get<std::string>(_v));
        default: return 0;
    }
}

int Value::asInt() const { return clampToInt(asInt64()); }

bool Value::asBool() const {
    switch (getType()) {
        case Type::INTEGER: return std::get<int64_t>(_v) != 0;
        case Type::BOOLEAN: return std::get<bool>(_v);
        case Type::FLOAT: return std::get<double>(_v) != 0.0;
        case Type::STRING: {
            const std::string& s = std::get<std::string>(_v);
            // The match is exact and case-sensitive: any other text, "False" or "0.0" included,
            // reads as true.
            return !(s.empty() || s == "0" || s == "false" || s == "no");
        }
        default: return false;
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::INTEGER: return double(std::get<int64_t>(_v));
        case Type::BOOLEAN: return std::get<bool>(_v) ? 1.0 : 0.0;
        case Type::FLOAT: return std::get<double>(_v);
        case Type::STRING: {
            const std::string& s = std::get<std::string>(_v);
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            return end == s.c_str() ? 0.0 : d;
        }
        default: return 0.0;
    }
}

float Value::asFloat() const { return float(asDouble()); }

std::string Value::asString() const {
    switch (getType()) {
        case Type::INTEGER: return std::to_string(std::get<int64_t>(_v));
        case Type::BOOLEAN: return std::get<bool>(_v) ? "true" : "false";
        case Type::FLOAT: {
            char buf[64];
            // 17 significant digits are enough for a double to read back unchanged, at the cost of
            // longer text: 0.1 becomes 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(_v));
            return buf;
        }
        case Type::STRING: return std::get<std::string>(_v);
        default: return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&_v)) return *v;
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<MapBox>(&_v)) return *m->map;
    return kEmptyMap;
}

// Whatever other type was held is discarded, so check the type first if the old content matters.
ValueVector& Value::asValueVector() {
    if (!std::holds_alternative<ValueVector>(_v)) _v = ValueVector{};
    return std::get<ValueVector>(_v);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<MapBox>(_v)) _v = MapBox{};
    return *std::get<MapBox>(_v).map;
}

Value::Value(ValueMap v) : _v(MapBox(std::move(v))) {}

Value::MapBox::MapBox() : map(std::make_unique<ValueMap>()) {}
Value::MapBox::MapBox(ValueMap m) : map(std::make_unique<ValueMap>(std::move(m))) {}
// Copies are deep: the new box gets its own map, and changing one Value leaves its copy alone.
Value::MapBox::MapBox(const MapBox& o) : map(std::make_unique<ValueMap>(*o.map)) {}
Value::MapBox& Value::MapBox::operator=(const MapBox& o) {
    if (this != &o) map = std::make_unique<ValueMap>(*o.map);
    return *this;
}
Value::MapBox::~MapBox() = default;
bool Value::MapBox::operator==(const MapBox& o) const { return *map == *o.map; }

// --- ValueMap ---------------------------------------------------------------------------

ValueMap::ValueMap(std::initializer_list<value_type> items) {
    // A repeated key keeps its first position and takes the last value.
    for (const auto& kv : items) (*this)[kv.first] = kv.second;
}

// Inserts a null value when the key is absent. The returned reference is good only until the next
// insertion or erase, since the vector may move its items.
Value& ValueMap::operator[](const std::string& key) {
    auto it = _index.find(key);
    if (it != _index.end()) return _items[it->second].second;
    // The size before the append is the position the new item will get.
    _index.emplace(key, _items.size());
    _items.emplace_back(key, Value());
    return _items.back().second;
}

// An absent key yields one shared null value and, unlike operator[], inserts nothing.
const Value& ValueMap::at(const std::string& key) const {
    static const Value kNull;
    auto it = _index.find(key);
    return it == _index.end() ? kNull : _items[it->second].second;
}

ValueMap::iterator ValueMap::find(const std::string& key) {
    auto it = _index.find(key);
    return it == _index.end() ? _items.end() : _items.begin() + long(it->second);
}

ValueMap::const_iterator ValueMap::find(const std::string& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? _items.end() : _items.begin() + long(it->second);
}

size_t ValueMap::erase(const std::string& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return 0;
    _items.erase(_items.begin() + long(it->second));
    // Items after the erased one shift down: removing a from a, b, c moves b from 1 to 0 and c
    // from 2 to 1. The index is rebuilt, so each erase costs time linear in the map's size.
    _index.clear();
    for (size_t i = 0; i < _items.size(); ++i) _index.emplace(_items[i].first, i);
    return 1;
}

void ValueMap::clear() {
    _items.clear();
    _index.clear();
}

bool ValueMap::operator==(const ValueMap& o) const {
    // Keys are unique, so with equal sizes, finding each key of one map in the other is enough.
    if (size() != o.size()) return false;
    for (const auto& kv : _items) {
        auto it = o._index.find(kv.first);
        if (it == o._index.end() || !(o._items[it->second].second == kv.second)) return false;
    }
    return true;
}

}  // namespace rv
