/*
 * Prints a whole value tree on one line in a JSON-like form. The two overloads recurse into each
 * other: the map one prints each entry's value through the Value one, which hands a nested map
 * back.
 */
#pragma once
// Readable gtest failure messages for Value and ValueMap.
#include <ostream>

#include "engine/base/Value.h"

namespace rv {

// Declared first because the map overload below calls it before its definition.
inline void PrintTo(const Value& v, std::ostream* os);

inline void PrintTo(const ValueMap& m, std::ostream* os) {
    *os << '{';
    bool first = true;
    for (const auto& [k, v] : m) {
        *os << (first ? "" : ", ") << '"' << k << "\": ";
        PrintTo(v, os);
        first = false;
    }
    *os << '}';
}

inline void PrintTo(const Value& v, std::ostream* os) {
    switch (v.getType()) {
        case Value::Type::NONE: *os << "null"; break;
        case Value::Type::INTEGER: *os << v.asInt64(); break;
        case Value::Type::BOOLEAN: *os << (v.asBool() ? "true" : "false"); break;
        // The trailing r marks a real, so it can't be read as an integer of equal value.
        case Value::Type::FLOAT: *os << v.asString() << 'r'; break;
        // Quotes keep the string "12" apart from the integer 12.
        case Value::Type::STRING: *os << '"' << v.asString() << '"'; break;
        case Value::Type::VECTOR: {
            *os << '[';
            bool first = true;
            for (const auto& item : v.asValueVector()) {
                *os << (first ? "" : ", ");
                PrintTo(item, os);
                first = false;
            }
            *os << ']';
            break;
        }
        case Value::Type::MAP: PrintTo(v.asValueMap(), os); break;
    }
}

}  // namespace rv
