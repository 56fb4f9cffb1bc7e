#pragma once
// Reads the sprite-sheet property list that texture packers write (metadata formats 0 to 3) into
// plain frame descriptions. Pure: no textures, no files; any ValueMap is accepted and every frame
// that cannot be read is skipped with one log line.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace rv {

struct SheetFrameDesc {
    std::string name;
    Rect rect;  // texture pixels, origin top left, unrotated size
    bool rotated = false;
    Vec2 offset;  // points, y up
    Size originalSize;
    std::vector<std::string> aliases;
};

struct SheetDesc {
    int format = 0;
    std::string textureFileName;  // "" when the metadata names none
    std::vector<SheetFrameDesc> frames;
};

class SpriteSheetParser {
public:
    // `sourceName` only labels log lines.
    static SheetDesc parse(const ValueMap& root, const std::string& sourceName);

    // The image the metadata names (realTextureFileName preferred), or "".
    static std::string textureFileName(const ValueMap& root);

    // "{{x,y},{w,h}}" -> rectangle; "{a,b}" -> point / size. Spaces allowed after commas; numbers
    // may be negative or fractional. Nothing when the count of numbers is wrong or one is not finite.
    static std::optional<Rect> parseRect(const std::string& text);
    static std::optional<Vec2> parsePoint(const std::string& text);
};

}  // namespace rv
