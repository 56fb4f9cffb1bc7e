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

    // Places every item with a maximal-rectangles packer into the sheet of least area, up to
    // kMaxSide a side, each side a multiple of 4 and cropped to the items; the same items always
    // give the same sheet. Returns nullopt when they do not fit in kMaxSide x kMaxSide.
    // `sheetW`/`sheetH` receive the final size; placements follow the order of `items`.
    static std::optional<std::vector<Placement>> pack(const std::vector<PackItem>& items, int& sheetW,
                                                      int& sheetH);
    // The same with shelves (rows, tallest items first) in the smallest power-of-two square or
    // oblong that takes them, cropped as above: looser, but the arrangement the art's palettes
    // were first found on (see SheetTexture).
    static std::optional<std::vector<Placement>> packShelves(const std::vector<PackItem>& items, int& sheetW,
                                                             int& sheetH);
};

// A sheet's picture. Its palette and dither are found on the frames laid out in shelves, and each
// frame (with its clear border) is then moved to where the tighter packer put it: repacking never
// changes a frame's pixels in the shipped file.
struct SheetTexture {
    Image shelves;                 // the frames in shelves
    std::vector<BlockMove> moves;  // each frame's padded box, from `shelves` to the sheet
    int width = 0, height = 0;     // the sheet's size
    // Straight RGBA of the sheet's pixel (x, y), for tests.
    void rgba(int x, int y, unsigned char out[4]) const;
};

struct SheetFrame {
    std::string name;
    Image image;  // the untrimmed picture
};

// Trims, packs and composes `frames` into a texture named `textureName`; returns the property
// list text, or nullopt (with `error` set) when the frames do not fit.
std::optional<std::string> buildSheet(const std::vector<SheetFrame>& frames, const std::string& textureName,
                                      SheetTexture& texture, std::string& error);

// "{{x,y},{w,h}}" and "{a,b}" as the sheet format writes them.
std::string rectString(double x, double y, double w, double h);
std::string pairString(double a, double b);

}  // namespace artgen
