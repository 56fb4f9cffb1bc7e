#pragma once
// Name -> painter. A painter draws one picture into a clear surface of the size the manifest
// gives (w x h pixels, origin top left, y down). Each art/*.cpp file registers its own group.
#include <cairo.h>

#include <functional>
#include <map>
#include <string>

namespace artgen {

using Painter = std::function<void(cairo_t* cr, int w, int h)>;

class ArtRegistry {
  public:
    // A name may be registered once; a second registration is a programming error and throws.
    void add(const std::string& name, Painter painter);
    const Painter* find(const std::string& name) const;
    const std::map<std::string, Painter>& all() const { return painters_; }

  private:
    std::map<std::string, Painter> painters_;
};

// The groups, one per art/*.cpp file.
void registerTileArt(ArtRegistry& r);
void registerSceneryArt(ArtRegistry& r);
void registerCharacterArt(ArtRegistry& r);
void registerIdolArt(ArtRegistry& r);
void registerMenuArt(ArtRegistry& r);
void registerUiArt(ArtRegistry& r);
void registerEffectArt(ArtRegistry& r);
void registerScreenArt(ArtRegistry& r);

inline void registerAllArt(ArtRegistry& r) {
    registerTileArt(r);
    registerSceneryArt(r);
    registerCharacterArt(r);
    registerIdolArt(r);
    registerMenuArt(r);
    registerUiArt(r);
    registerEffectArt(r);
    registerScreenArt(r);
}

}  // namespace artgen
