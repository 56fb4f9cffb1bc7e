// Level data parser on arbitrary bytes: never crashes, and whatever it keeps respects the limits
// the board relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "LevelDataParser.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (rv::setLogQuiet(true), true);
    (void)quiet;
    const LevelDataParser::Table t =
        LevelDataParser::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (t.numDiffLevels > int(t.groups.size())) std::abort();
    if (t.idolCosts.size() > 10 || t.treasureValues.size() > 3) std::abort();
    for (const auto& group : t.groups) {
        for (const LEVEL_DESC& d : group) {
            if (d.placed <= 0 || d.interactive < 1 || d.doubletaps < 0 ||
                2 * int64_t(d.doubletaps) > d.interactive)
                std::abort();
            if (d.perfecttreasures < 0 || d.perfecttreasures > 3) std::abort();
        }
    }
    return 0;
}
