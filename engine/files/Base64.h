#pragma once
// Base64 as property lists carry it in <data> elements (RFC 4648 alphabet, '=' padding).
#include <optional>
#include <string>
#include <string_view>

namespace rv {

class Base64 {
public:
    // Whitespace anywhere is ignored, as plist writers wrap long data over lines. Missing
    // trailing padding is tolerated; any other character, or a dangling single symbol, makes
    // the input invalid (nullopt).
    static std::optional<std::string> decode(std::string_view text);
    // No line breaks.
    static std::string encode(std::string_view bytes);
};

}  // namespace rv
