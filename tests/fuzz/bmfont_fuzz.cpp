// Fuzz target for the BMFont text reader: any bytes give a description whose glyphs have
// non-negative sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/BMFontParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::setLogQuiet(true);
    rv::BMFontDesc font =
        rv::BMFontParser::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    for (const auto& [id, g] : font.glyphs) {
        if (g.width < 0 || g.height < 0) std::abort();
    }
    return 0;
}
