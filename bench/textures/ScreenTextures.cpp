// For every screen: the images it declares, decoded as the game decodes them, and the MiB of
// RGBA8 the device would hold for the whole images against the stored rectangles it does hold.
//
// usage: screen_textures [SD_FOLDER] [--images]   (--images lists every image with its sizes)
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "FirstScene.h"
#include "TalveskLogoPage.h"
#include "engine/render/Texture2D.h"

namespace {

struct Bytes {
    double whole = 0, stored = 0;
};

constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

int main(int argc, char** argv) {
    std::string sd = RUVANTA_SD;
    bool listImages = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--images") == 0) listImages = true;
        else sd = argv[i];
    }
    AppDelegate::registerScreens();
    std::vector<std::pair<std::string, std::vector<std::string>>> screens = {
        {"logo", TalveskLogoPage::images()}, {"menu", FirstScene::images("")}};
    for (const std::string& name : FirstScene::names()) screens.emplace_back(name, FirstScene::images(name));

    rv::Texture2D::prepareDecoders();
    std::map<std::string, Bytes> images;
    for (const auto& screen : screens)
        for (const std::string& name : screen.second) {
            if (images.count(name)) continue;
            rv::Texture2D::Decoded d = rv::Texture2D::decodeFile(sd + "/" + name);
            if (!d.error.empty()) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(), d.error.c_str());
                return 1;
            }
            Bytes& b = images[name];
            b.whole = double(d.width) * d.height * 4;
            b.stored = double(d.storedW) * d.storedH * 4;
            if (listImages)
                std::printf("%-32s %5d x %-5d stored %5d x %-5d %6.2f -> %6.2f MiB\n", name.c_str(), d.width,
                            d.height, d.storedW, d.storedH, b.whole / kMiB, b.stored / kMiB);
        }
    std::printf("%-8s %7s %8s %8s\n", "screen", "images", "whole", "stored");
    for (const auto& [screen, names] : screens) {
        Bytes sum;
        for (const std::string& n : std::set<std::string>(names.begin(), names.end())) {
            sum.whole += images[n].whole;
            sum.stored += images[n].stored;
        }
        std::printf("%-8s %7zu %8.1f %8.1f MiB\n", screen.c_str(), names.size(), sum.whole / kMiB, sum.stored / kMiB);
    }
    return 0;
}
