// Fuzz target for the sprite-sheet reader: any bytes, read as a property list, then as a sheet.
// Every frame it accepts must have a finite, non-negative size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/SpriteSheetParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::setLogQuiet(true);
    rv::ValueMap root = rv::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
    rv::SheetDesc sheet = rv::SpriteSheetParser::parse(root, "fuzz");
    for (const rv::SheetFrameDesc& f : sheet.frames) {
        if (!(f.rect.size.width >= 0 && f.rect.size.height >= 0 && std::isfinite(f.rect.origin.x) &&
              std::isfinite(f.originalSize.width) && f.originalSize.width > 0 && f.originalSize.height > 0))
            std::abort();
    }
    // The geometry strings alone, straight from the bytes.
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)rv::SpriteSheetParser::parseRect(text);
    (void)rv::SpriteSheetParser::parsePoint(text);
    return 0;
}
