// The main menu at rest as the bench draws it: its launch images and the quads it puts on a
// 768 x 1024 screen (back to front), with the frame rectangles read from the sheets' plists. Whole
// quads, no cropping to content: the same fill for every texture format.
#pragma once

#include <string>
#include <vector>

namespace texbench {

struct Quad {
    std::string image;          // file name in the art folder
    float sx, sy, sw, sh;       // source rectangle in the image, pixels, origin top left
    float dx, dy, dw, dh;       // destination on the 768 x 1024 screen, origin top left
};

// The thirteen images the main menu needs at launch.
const std::vector<std::string>& menuImages();

// The menu's layers read from the sheets in `folder`; a frame that cannot be found is left out
// with a line on stderr.
std::vector<Quad> menuQuads(const std::string& folder);

}  // namespace texbench
