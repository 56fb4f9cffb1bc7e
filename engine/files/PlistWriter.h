#pragma once
// Writes Value trees as XML property lists, version 1.0, in the layout Python's plistlib writes
// (one element per line, tab indents, <dict/> and <array/> when empty) so either side reads the
// other's files.
//
// Keys keep the ValueMap's insertion order. Integers are written in full 64-bit range, reals in
// the shortest form that reads back to the same double. A null Value is written as an empty
// string (it reads back as "", which converts to 0 / false). A string the XML format cannot
// carry as text (bytes that are not UTF-8, control characters) is written as <data>, which reads
// back as the same bytes; a key like that cannot be written at all, so its pair is left out and
// logged.
#include <string>

#include "engine/base/Value.h"

namespace rv {

class PlistWriter {
public:
    static std::string write(const Value& root);
    static std::string write(const ValueMap& root);
};

}  // namespace rv
