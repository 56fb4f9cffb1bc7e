#pragma once
// Reads XML property lists (version 1.0, as texture packers, particle designers, Python's
// plistlib and our own writer produce them) into Value trees.
//
// Element mapping: dict -> ValueMap (file order kept; a repeated key keeps its first position
// and takes the last value), array -> ValueVector, string -> string, integer -> 64-bit integer
// (decimal or 0x hex, surrounding whitespace allowed; out-of-range values clamp, logged), real ->
// double, true/false -> bool, date -> its text, data -> the decoded bytes as a string.
//
// Any byte sequence is safe input: malformed XML, an unknown element, a key without a value,
// text that is not a number where one is expected, bad base64 or containers nested deeper than
// kMaxDepth make the whole document invalid, logged as one line naming the source.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/base/Value.h"

namespace rv {

class PlistReader {
public:
    // Deep enough for any real sheet or particle file (they nest 3 or 4 levels), shallow enough
    // that the recursive walk cannot exhaust the stack.
    static constexpr int kMaxDepth = 32;

    // The root object, or nullopt (logged under tag "plist" with `source` in the line).
    static std::optional<Value> parse(const char* data, size_t size, const std::string& source);
};

}  // namespace rv
