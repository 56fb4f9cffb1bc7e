/*
 * Lists the menu's image files and lays out its picture as quads on a 768 x 1024 screen. menuQuads
 * places whole images by their centre and takes the others from sprite sheets, where findFrame
 * reads the frame's rectangles out of the plist text with valueAfter. A quad holds the image name,
 * the source rectangle, then the rectangle on screen.
 */
#include "MenuScene.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace texbench {
namespace {

constexpr float kW = 768.f, kH = 1024.f;

struct SheetFrame {
    bool found = false;
    float x = 0, y = 0, w = 0, h = 0;       // in the sheet
    float ox = 0, oy = 0;                   // trimmed rectangle's place in the untrimmed frame
};

// Enough of a texture packer plist to find one unrotated frame: the <string> after a key.
std::string valueAfter(const std::string& text, size_t from, const std::string& key) {
    // Searches forward from the frame's own key, so the first match belongs to that frame as long
    // as its entry has the key. A missing key or tag gives an empty string.
    const size_t k = text.find("<key>" + key + "</key>", from);
    if (k == std::string::npos) return {};
    const size_t s = text.find("<string>", k);
    const size_t e = text.find("</string>", s);
    if (s == std::string::npos || e == std::string::npos) return {};
    // 8 is the length of "<string>".
    return text.substr(s + 8, e - s - 8);
}

SheetFrame findFrame(const std::string& folder, const std::string& plist, const std::string& name) {
    SheetFrame f;
    // A file that cannot be opened reads as empty text and ends in the "no frame" message below.
    std::ifstream in(folder + "/" + plist, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("<key>" + name + "</key>");
    if (at == std::string::npos) {
        std::fprintf(stderr, "texture_study: no frame %s in %s\n", name.c_str(), plist.c_str());
        return f;
    }
    int x, y, w, h, ox, oy, ow, oh;
    // Each rectangle must yield all four integers. An empty string from valueAfter fails here as
    // well, so x to oy are used only once set.
    if (std::sscanf(valueAfter(text, at, "frame").c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4 ||
        std::sscanf(valueAfter(text, at, "sourceColorRect").c_str(), "{{%d,%d},{%d,%d}}", &ox, &oy, &ow, &oh) != 4) {
        std::fprintf(stderr, "texture_study: unreadable frame %s in %s\n", name.c_str(), plist.c_str());
        return f;
    }
    f = {true, float(x), float(y), float(w), float(h), float(ox), float(oy)};
    return f;
}

Quad whole(const std::string& image, float w, float h, float cx, float cy) {
    // Turns a centre into a top left corner: the 420 x 560 door centred at (384, 573.44) starts at
    // (174, 293.44).
    return {image, 0, 0, w, h, cx - w / 2, cy - h / 2, w, h};
}

}  // namespace

const std::vector<std::string>& menuImages() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> images = {
        "blackFill.png", "Talvesk.png", "mainMenuPlantLeft.png", "mainMenuPlantRight_Vine.png",
        "menuRays_0.png", "menuRays_1.png", "menuRays_2.png", "ui_stuff.png", "door.png",
        "menu_collapsed_BG.png", "menu_collapsed_FG.png", "title_MG_00.png", "title_MG_01.png"};
    return images;
}

std::vector<Quad> menuQuads(const std::string& folder) {
    std::vector<Quad> quads;
    quads.push_back(whole("door.png", 420, 560, kW / 2, kH / 2 + 0.06f * kH));
    quads.push_back(whole("menu_collapsed_BG.png", kW, kH, kW / 2, kH / 2));
    // Frames of 768 x 1024 untrimmed size centred on the screen: the trimmed part lands where
    // its source colour rectangle says.
    struct Named {
        const char* sheet;
        const char* image;
        const char* frame;
    };
    for (const Named& n : {Named{"mainMenuPlantRight_Vine.plist", "mainMenuPlantRight_Vine.png", "vine00.png"},
                           Named{"mainMenuPlantRight_Vine.plist", "mainMenuPlantRight_Vine.png", "mainMenuPlantRight00.png"},
                           Named{"mainMenuPlantLeft.plist", "mainMenuPlantLeft.png", "06_LPMG_00 copy.png"}}) {
        // A frame that is not found is left out and the rest of the scene is still built;
        // findFrame has already printed why.
        const SheetFrame f = findFrame(folder, n.sheet, n.frame);
        if (f.found) quads.push_back({n.image, f.x, f.y, f.w, f.h, f.ox, f.oy, f.w, f.h});
    }
    quads.push_back(whole("title_MG_00.png", kW, kH, kW / 2, kH / 2));
    quads.push_back(whole("title_MG_01.png", kW, kH, kW / 2, kH / 2));
    // The light, anchored at its top right in the screen's top right corner.
    const SheetFrame light = findFrame(folder, "menuRays_0.plist", "03_FGL_00.png");
    // Only the right edge is fixed: a frame 300 wide would start at x = 468. The trim offset is
    // not used here, unlike for the plants above.
    if (light.found) quads.push_back({"menuRays_0.png", light.x, light.y, light.w, light.h, kW - light.w, 0, light.w, light.h});
    quads.push_back(whole("menu_collapsed_FG.png", kW, kH, kW / 2, kH / 2));
    return quads;
}

}  // namespace texbench
