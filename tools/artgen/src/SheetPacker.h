#pragma once
// Packs trimmed frames into one sprite sheet and writes its texture-packer property list
// (format 2: frame, offset, rotated, sourceColorRect, sourceSize). Frames are never rotated.
// Geometry follows the loader's rule: offset = kept centre - untrimmed centre, y up.
#include <optional>
#include <string>
#include <vector>

#include "Image.h"
#include "PlistWriter.h"

namespace artgen {

struct PackItem {
    std::string name;
    int width = 0, height = 0;  // trimmed size to place
};

struct Placement {
    int x = 0, y = 0;
};

class SheetPacker {
  public:
    static constexpr int kMaxSide = 2048;
    static constexpr int kPadding = 2;  // clear pixels around every frame, so filtering never bleeds

    // Places every item with a shelf packer (tallest first) inside the smallest power-of-two square
    // or oblong, up to kMaxSide, that takes them all, then crops the sheet to the used area rounded
    // up to a multiple of 4. Returns nullopt when they do not fit in kMaxSide x kMaxSide.
    // `sheetW`/`sheetH` receive the final size; placements follow the order of `items`.
    static std::optional<std::vector<Placement>> pack(const std::vector<PackItem>& items, int& sheetW,
                                                      int& sheetH);
};

struct SheetFrame {
    std::string name;
    Image image;  // the untrimmed picture
};

// Trims, packs and composes `frames` into a texture named `textureName`; returns the property
// list text, or nullopt (with `error` set) when the frames do not fit.
std::optional<std::string> buildSheet(const std::vector<SheetFrame>& frames, const std::string& textureName,
                                      Image& texture, std::string& error);

// "{{x,y},{w,h}}" and "{a,b}" as the sheet format writes them.
std::string rectString(double x, double y, double w, double h);
std::string pairString(double a, double b);

}  // namespace artgen
