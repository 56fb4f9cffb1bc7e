#pragma once
// The art step's image files, written together once everything is drawn. Quantising a large sheet
// takes seconds and the files do not depend on one another, so they are written on every core.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Image.h"
#include "SheetPacker.h"

namespace artgen {

class PngWrites {
  public:
    // Takes the image: it is written and freed by finish().
    void take(Image image, const std::filesystem::path& path);
    // Takes a sheet's picture: its frames are moved into place as it is written.
    void take(SheetTexture sheet, const std::filesystem::path& path);
    // Borrows the image: it must stay alive and unchanged until finish() returns.
    void borrow(const Image& image, const std::filesystem::path& path);
    // Writes every file (Image::writeCompactPng); false and the first failure's text when one
    // could not be written.
    bool finish(std::string& error);

  private:
    struct Job {
        const Image* image;
        std::filesystem::path path;
        const SheetTexture* sheet = nullptr;  // a sheet's moves, when `image` is its shelves
    };
    std::vector<std::unique_ptr<SheetTexture>> sheets_;
    std::vector<std::unique_ptr<Image>> owned_;
    std::vector<Job> jobs_;
};

}  // namespace artgen
