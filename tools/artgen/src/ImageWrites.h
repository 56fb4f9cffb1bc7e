#pragma once
// The art step's image files, written together once everything is drawn. Quantising and encoding
// a large sheet take seconds and the files do not depend on one another, so they are written on
// every core.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Image.h"
#include "SheetPacker.h"

namespace artgen {

class ImageWrites {
  public:
    // Takes a sheet's picture: its frames are moved into place as it is written.
    void take(SheetTexture sheet, const std::filesystem::path& path, Encoding encoding);
    // Borrows the image: it must stay alive and unchanged until finish() returns.
    void borrow(const Image& image, const std::filesystem::path& path, Encoding encoding);
    // Writes every file (Image::writeGameImage); false and the first failure's text when one
    // could not be written.
    bool finish(std::string& error);

    // After finish(): how many files took each form.
    int count(Stored form) const;

  private:
    struct Job {
        const Image* image;
        std::filesystem::path path;
        Encoding encoding;
        const SheetTexture* sheet = nullptr;  // a sheet's moves, when `image` is its shelves
        Stored stored = Stored::Truecolor;
    };
    std::vector<std::unique_ptr<SheetTexture>> sheets_;
    std::vector<Job> jobs_;
    std::vector<Stored> written_;
};

}  // namespace artgen
